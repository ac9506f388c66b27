/*
 * Files rule boxes into a 64 x 64 bucket grid held as compressed rows: start_ gives each bucket's
 * slice of entries_, and boxes covering more than max_spread buckets go to spread_ instead. build
 * replaces any earlier contents, and begin and end read one bucket.
 */
#include "pdf_ulin_grid.h"

#include <cmath>

int pdf_ulin_grid::column(double x) {
    // Negatives and NaN fail x >= 0 and go to column 0; x = 130 gives 2, and x = 5000 clamps to
    // 63.
    if (!(x >= 0.0)) return 0;
    const double c = std::floor(x / bucket);
    return c >= side - 1 ? side - 1 : static_cast<int>(c);
}

void pdf_ulin_grid::build(const std::vector<box> &boxes, const std::vector<int> &ids) {
    const std::size_t cells = static_cast<std::size_t>(side) * side;
    start_.assign(cells + 1, 0);
    entries_.clear();
    spread_.clear();
    std::vector<bool> spread_box(boxes.size(), false);
    // Two passes: count per bucket, then place (compressed rows).
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int c0 = column(boxes[i].xMin), c1 = column(boxes[i].xMax);
        const int r0 = row(boxes[i].yMin), r1 = row(boxes[i].yMax);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > max_spread) {
            spread_box[i] = true;
            spread_.push_back(ids[i]);
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++start_[index(c, r) + 1];
    }
    // Prefix sums turn the counts, kept one slot ahead, into each bucket's start in entries_.
    for (std::size_t i = 1; i <= cells; ++i) start_[i] += start_[i - 1];
    entries_.resize(start_[cells] + 1);   // one spare: begin() of an empty last bucket stays valid
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (spread_box[i]) continue;
        const int c0 = column(boxes[i].xMin), c1 = column(boxes[i].xMax);
        const int r0 = row(boxes[i].yMin), r1 = row(boxes[i].yMax);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) entries_[fill[index(c, r)]++] = ids[i];
    }
}
