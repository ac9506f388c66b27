// Documents for the engine's end-to-end tests, its example and its benchmark,
// all made with pdf_writer: ruled tables drawn with hairlines (the rules the
// raster pass captures), plain text, numbered pages, and damaged copies.
#pragma once

#include "pdf_writer.h"

#include <string>
#include <vector>

namespace testsupport {

// A table of `cells` (rows of texts) ruled with one hairline per grid line,
// its top-left corner at (left, top) in points from the page's top left.
struct ruled_table {
    double left = 72, top = 100;
    double cell_width = 120, cell_height = 24;
    std::vector<std::vector<std::string>> cells;
};

// Content stream of the table: one 2-point hairline path per grid line, then
// each cell's text in 10-point Helvetica (/F1) inside its cell.
std::string ruled_table_content(const ruled_table &table, double page_height = 792);
// The two parts of it: the grid lines (in a q ... Q of their own), and the
// cells' text.
std::string ruled_table_rules(const ruled_table &table, double page_height = 792);
std::string ruled_table_cells(const ruled_table &table, double page_height = 792);

// Content stream of lines of 10-point Helvetica (/F1) text, 14 points apart,
// the first baseline `top` points below the page's top edge.
std::string text_lines_content(const std::vector<std::string> &lines, double top, double page_height = 792);

// The example document: a heading, a ruled 4 x 3 table and a paragraph.
std::string example_ruled_table_pdf();
// The example's table cells, row by row.
std::vector<std::vector<std::string>> example_table_cells();

// `pages` pages; page n shows the word "PAGEMARK<n>" and, when `ruled`, a
// ruled 3 x 3 table below it.
std::string numbered_pages_pdf(int pages, bool ruled = false);

// `pages` pages of ruled tables (40 rows each) or of plain text (50 lines
// each), for timing.
std::string bench_pdf(int pages, bool ruled);

// Damaged copies of `pdf` for robustness runs: truncations at `count` offsets
// spread over the file and `count` overwrites of a few bytes (PDF tokens or
// pseudo-random bytes) at other spread offsets, in a fixed order (the same on
// every run).
std::vector<std::string> damaged_variants(const std::string &pdf, int count);

}  // namespace testsupport
