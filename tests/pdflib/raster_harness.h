// Renders one page of a PDF (given as bytes) into the rule-capturing raster
// device with a fresh ruling-line store, and returns what the store holds
// afterwards together with a copy of the raster. No store may live when it
// is called; it creates the library's global parameters when none exist.
#pragma once

#include "pdf_ulin.h"

#include <string>
#include <vector>

namespace rastertest {

struct options {
    char mode = 1;                  // the store's mode
    bool vector_antialias = true;
    bool build_tables = false;      // run table recognition after the pass
};

struct capture {
    std::vector<pdf_uline_processor::line_item> rules;   // held after the pass
    std::vector<pdf_uline_processor::reg_item> tables;   // when build_tables
    bool capture_flag = false;                           // left by the last operation
    int width = 0, height = 0;                           // of the raster
    std::vector<bool> ink;                               // rows top-down: pixel not paper

    // True when some pixel in columns x0..x1, rows y0..y1 is not white.
    bool painted(int x0, int y0, int x1, int y1) const;
    bool painted() const { return painted(0, 0, width - 1, height - 1); }
};

capture render(const std::string &pdf, int page = 1, const options &opt = options());

// A Letter page whose content runs under "0.48 0 0 0.48 0 0 cm", so that
// user units are raster pixels at 150 dpi (device y = 1650 - y).
std::string pixel_page(const std::string &content);

}  // namespace rastertest
