// Rules for table-recognition tests, in raster pixels as set_line takes them.
#pragma once

#include "pdf_ulin.h"

#include <vector>

namespace pdfrtest {

struct seg {
    double x0, x1, y0, y1;
    int r = 0, g = 0, b = 0;
};

// Full-length rules: one per row bound ys (from x0 to x1) and one per
// column bound xs (from y0 to y1).
inline std::vector<seg> grid(std::vector<double> ys, std::vector<double> xs, double x0, double x1, double y0, double y1) {
    std::vector<seg> out;
    for (double y : ys) out.push_back({x0, x1, y, y});
    for (double x : xs) out.push_back({x, x, y0, y1});
    return out;
}

inline std::vector<seg> with(std::vector<seg> a, const std::vector<seg> &more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

inline void feed(pdf_uline_processor &store, const std::vector<seg> &rules) {
    for (const seg &s : rules)
        store.set_line(s.x0, s.x1, s.y0, s.y1, static_cast<unsigned char>(s.r), static_cast<unsigned char>(s.g),
                       static_cast<unsigned char>(s.b));
}

}  // namespace pdfrtest
