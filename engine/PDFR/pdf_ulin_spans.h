// Joined cells of a table. Where the rules drawn along a bound between two
// neighbouring grid cells cover less than half of the side they share, the
// two are one cell (a header over two columns, a label over two rows, a
// totals row). Joined cells are rectangles of grid cells.
//
// Used by table recognition once a table's bounds are known and its grid
// cells built; everything here is in raster pixels, like the rules.
#pragma once

#include "pdf_ulin.h"

#include <utility>
#include <vector>

class pdf_ulin_joins {
public:
    // rows, cols: the table's bounds, ascending, at least two of each.
    pdf_ulin_joins(std::vector<double> rows, std::vector<double> cols);

    // Counts the stretch a rule (of any colour) draws along the inner bound
    // its middle lies on, within the tolerance of a row or column run;
    // rules lying on no inner bound are ignored.
    void add(const pdf_uline_processor::line_item &l);

    // Decides, from the rules added so far, which neighbours are apart;
    // true when some neighbours are not (they would be joined).
    bool find_open();

    // Joins the neighbours found open into rectangles on t's cells, which
    // must be the grid of the same bounds (row by row). A join that would
    // not leave a rectangle is not made. Cells no join touches keep their
    // defaults, so a grid whose every side is drawn is left as built.
    void apply(pdf_uline_processor::reg_item &t) const;

private:
    typedef std::vector<std::pair<double, double>> stretches;

    // Index of the inner bound within the run tolerance of `sum` (twice a
    // rule's middle), or -1. finger: where the last search ended.
    static int inner_bound(const std::vector<double> &bounds, double sum, std::size_t &finger);
    // For each span k between consecutive `sides`, open[k * stride] tells
    // whether the stretches (sorted here by start) cover less than half of it.
    static void mark_open(stretches &s, const std::vector<double> &sides, char *open, std::size_t stride);

    std::vector<double> rows_, cols_;
    std::size_t row_finger_ = 1, col_finger_ = 1;
    std::vector<stretches> down_;     // per inner column bound: y stretches of its rules
    std::vector<stretches> across_;   // per inner row bound: x stretches of its rules
    std::vector<char> open_right_;    // row i, column j: cell (i, j) open to (i, j + 1)
    std::vector<char> open_down_;     // row i, column j: cell (i, j) open to (i + 1, j)
};
