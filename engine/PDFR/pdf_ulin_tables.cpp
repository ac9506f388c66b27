// Table recognition: rules grouped into tables by nearness and colour, row
// and column bounds from long rules, cells from the bounds.
#include "pdf_ulin.h"

#include "OverlapRatio.h"
#include "TolerantSort.h"
#include "pdf_ulin_grid.h"
#include "pdf_ulin_spans.h"
#include "tk_trace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

using textlayer::maxOverlapRatio;

namespace {

typedef pdf_uline_processor::line_item line_item;
typedef pdf_uline_processor::reg_item reg_item;

// Raster pixels unless said otherwise.
// A rule thinner than this across runs along its longer side; a rule at
// least this long may start the page's first table.
constexpr double thin_px = 7;
// Rules shorter than this both ways join no table and start none after the
// first.
constexpr double candidate_px = 15;
// A table takes the rules that come this near its box.
constexpr double reach_px = 4;
// Colour channels this far apart (0..255) make rules of different tables.
constexpr int colour_step = 2;
// Rules whose middles lie this near one another form one run; pieces of a
// run this far apart leave a gap; bounds lie farther apart than this.
constexpr double run_px = 7;
// A row run across more than this share of the table's width frames it.
constexpr double framing_share = 0.8;
// A row (column) run longer than this share of the table's width (height)
// makes a bound.
constexpr double bound_share = 0.5;
// A column run's end this near the table's top or bottom edge, or a row
// bound, meets it; an outer bound this near the edge stands for it.
constexpr double edge_px = 10;
// Fewer held rules than this make no table.
constexpr std::size_t min_rules = 4;
// Border thickness in points is at least this.
constexpr double min_thickness_pt = 0.3;
// A table's grid is bounded by the page (rows and columns more than 7 px
// apart); more cells than this only come from degenerate input.
constexpr std::size_t max_cells = 250000;
// Rule ids are 1000 x table number; past this many tables the remaining
// rules stay free.
constexpr int max_tables = INT_MAX / 1000 - 1;

double width(const line_item &l) { return l.xMax - l.xMin; }
double height(const line_item &l) { return l.yMax - l.yMin; }
bool horizontal(const line_item &l) { return height(l) < thin_px; }
bool starts_table(const line_item &l) { return width(l) >= thin_px || height(l) >= thin_px; }
bool candidate(const line_item &l) { return l.id == 0 && (width(l) >= candidate_px || height(l) >= candidate_px); }

bool same_colour(const reg_item &t, const line_item &l) {
    return std::abs(t.r - l.r) < colour_step && std::abs(t.g - l.g) < colour_step && std::abs(t.b - l.b) < colour_step;
}

bool touches(const reg_item &t, const line_item &l) {
    return maxOverlapRatio(t.yMin - reach_px, t.yMax + reach_px, l.yMin, l.yMax) > 0 &&
           maxOverlapRatio(t.xMin - reach_px, t.xMax + reach_px, l.xMin, l.xMax) > 0;
}

void cover(reg_item &t, const line_item &l) {
    t.xMin = std::min(t.xMin, l.xMin);
    t.xMax = std::max(t.xMax, l.xMax);
    t.yMin = std::min(t.yMin, l.yMin);
    t.yMax = std::max(t.yMax, l.yMax);
}

// Grows table t (number n) until no free candidate of its colour meets its
// box widened by 4 px. The result is the least box closed under that rule,
// whatever order the rules are looked at in, so only rules in grid buckets
// near the box are ever examined: each bucket once per table, plus the
// rules seen there that have not joined yet.
void grow(reg_item &t, int n, std::vector<line_item> &lines, const pdf_ulin_grid &grid, std::vector<int> &seen) {
    std::vector<int> pending;
    for (int i : grid.spread())
        if (same_colour(t, lines[i])) pending.push_back(i), seen[i] = n;
    int vc0 = 1, vc1 = 0, vr0 = 1, vr1 = 0;   // buckets already visited (none)
    for (;;) {
        const int c0 = pdf_ulin_grid::column(t.xMin - reach_px), c1 = pdf_ulin_grid::column(t.xMax + reach_px);
        const int r0 = pdf_ulin_grid::row(t.yMin - reach_px), r1 = pdf_ulin_grid::row(t.yMax + reach_px);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                if (c >= vc0 && c <= vc1 && r >= vr0 && r <= vr1) continue;
                for (const int *e = grid.begin(c, r); e != grid.end(c, r); ++e) {
                    if (seen[*e] == n) continue;
                    seen[*e] = n;
                    if (lines[*e].id == 0 && same_colour(t, lines[*e])) pending.push_back(*e);
                }
            }
        vc0 = c0, vc1 = c1, vr0 = r0, vr1 = r1;
        bool joined = false;
        std::size_t kept = 0;
        for (std::size_t p = 0; p < pending.size(); ++p) {
            line_item &l = lines[pending[p]];
            if (l.id != 0) continue;
            if (touches(t, l)) {
                l.id = 1000 * n;
                cover(t, l);
                joined = true;
            } else {
                pending[kept++] = pending[p];
            }
        }
        pending.resize(kept);
        if (!joined) return;
    }
}

// Orders the held rules: by id, horizontal before vertical, then rows (or
// columns) top to bottom (left to right), and within one row (column) by
// xMin (yMin). A row is a group of rules whose middles lie within the run
// tolerance of the middle of its first (topmost) rule, so the two lines of
// a double rule stay apart and the order is a strict weak one; rules of
// rows more than 7 px apart keep their top-to-bottom order.
void sort_rules(std::vector<line_item> &lines) {
    struct keyed {
        line_item l;
        int vertical;
        double middle;   // twice the middle across the rule, as the runs measure it
        long band;
    };
    std::vector<keyed> items;
    items.reserve(lines.size());
    for (const line_item &l : lines) {
        const bool h = horizontal(l);
        items.push_back({l, h ? 0 : 1, h ? l.yMin + l.yMax : l.xMin + l.xMax, 0});
    }
    auto along = [](const keyed &a) { return a.vertical ? a.l.yMin : a.l.xMin; };
    auto three_way = [](double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); };
    textlayer::tolerantSort(items, [&](const keyed &a, const keyed &b) {
        if (a.l.id != b.l.id) return a.l.id < b.l.id ? -1 : 1;
        if (a.vertical != b.vertical) return a.vertical < b.vertical ? -1 : 1;
        return three_way(a.middle, b.middle);
    });
    long band = 0;
    double first = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool fresh = i == 0 || items[i].l.id != items[i - 1].l.id || items[i].vertical != items[i - 1].vertical;
        if (fresh || !(items[i].middle - first < run_px)) {
            ++band;
            first = items[i].middle;
        }
        items[i].band = band;
    }
    textlayer::tolerantSort(items, [&](const keyed &a, const keyed &b) {
        if (a.band != b.band) return a.band < b.band ? -1 : 1;
        return three_way(along(a), along(b));
    });
    for (std::size_t i = 0; i < items.size(); ++i) lines[i] = items[i].l;
}

// Row bounds of table t from its horizontal rules lines[i..end) (in order);
// i is left at the first rule that is not horizontal.
void row_runs(const reg_item &t, std::vector<line_item> &lines, std::size_t &i, std::size_t end, std::vector<double> &bounds) {
    double last = 0.0;   // 0.0: no bound yet, so the first run is never too close
    const std::size_t first = i;
    bool framed = false;
    while (i < end && horizontal(lines[i])) {
        const line_item &f = lines[i];
        const double x0 = f.xMin, s = f.yMin + f.yMax;
        double x1 = f.xMax;
        bool gap = false;
        std::size_t j = i + 1;
        for (; j < end && horizontal(lines[j]) && std::fabs(lines[j].yMin + lines[j].yMax - s) < run_px; ++j) {
            const line_item &l = lines[j];
            if (std::fabs(l.xMin - x1) > run_px && maxOverlapRatio(l.xMin, l.xMax, x0, x1) < 0)
                gap = true;
            else
                x1 = std::max(x1, l.xMax);
        }
        framed = framed || (!gap && x1 - x0 > framing_share * (t.xMax - t.xMin));
        // Rules under a header that spans some columns cover only those:
        // more than half the width makes a bound, in a table that a row
        // across more than 0.8 of its width frames.
        if (x1 - x0 > bound_share * (t.xMax - t.xMin) && !gap && (last == 0.0 || std::fabs(s / 2 - last) > run_px)) {
            bounds.push_back(s / 2);
            last = s / 2;
        } else {
            for (std::size_t m = i; m < j; ++m) lines[m].id = 0;
        }
        i = j;
    }
    // Without such a row the rules are fragments (a form's rules under and
    // beside its fields): the box around them is no table, and text in the
    // open beside them is no cell.
    if (!framed) {
        bounds.clear();
        for (std::size_t m = first; m < i; ++m) lines[m].id = 0;
    }
}

void complete_edges(std::vector<double> &bounds, double lo, double hi) {
    if (bounds.empty()) return;
    if (lo + edge_px < bounds.front()) bounds.insert(bounds.begin(), lo);
    if (bounds.back() + edge_px < hi) bounds.push_back(hi);
}

// The first of the row bounds (ascending) within edge_px of y, or -1.
long bound_near(const std::vector<double> &rows, double y) {
    const auto above = std::upper_bound(rows.begin(), rows.end(), y - edge_px);
    return above != rows.end() && *above < y + edge_px ? above - rows.begin() : -1;
}

// An end of a column run that meets the table's top or bottom edge, or one
// of its row bounds (ascending, pixels), within edge_px.
bool meets_row(const reg_item &t, const std::vector<double> &rows, double y) {
    if (std::fabs(y - t.yMin) < edge_px || std::fabs(y - t.yMax) < edge_px) return true;
    return bound_near(rows, y) >= 0;
}

// Whether the rules lines[from, to) of one column run, in yMin order, draw
// at least half of the table's rows (between consecutive `sides`, its row
// bounds and edges), a row counting when its rules cover at least
// bound_share of its height.
bool draws_half_the_rows(const std::vector<line_item> &lines, std::size_t from, std::size_t to,
                         const std::vector<double> &sides) {
    std::vector<std::pair<double, double>> drawn;   // the union of the rules, in order
    for (std::size_t m = from; m < to; ++m) {
        if (!drawn.empty() && lines[m].yMin <= drawn.back().second)
            drawn.back().second = std::max(drawn.back().second, lines[m].yMax);
        else
            drawn.emplace_back(lines[m].yMin, lines[m].yMax);
    }
    std::size_t rows = 0, covered = 0, q = 0;
    for (std::size_t k = 0; k + 1 < sides.size(); ++k) {
        const double lo = sides[k], hi = sides[k + 1];
        while (q < drawn.size() && drawn[q].second <= lo) ++q;
        double length = 0;
        for (std::size_t p = q; p < drawn.size() && drawn[p].first < hi; ++p)
            length += std::min(drawn[p].second, hi) - std::max(drawn[p].first, lo);
        ++rows;
        if (length >= bound_share * (hi - lo)) ++covered;
    }
    return rows > 0 && 2 * covered >= rows;
}

// Column bounds of table t from its vertical rules lines[i..end) (in order),
// given its row bounds.
void column_runs(const reg_item &t, std::vector<line_item> &lines, std::size_t &i, std::size_t end,
                 const std::vector<double> &rows, std::vector<double> &bounds) {
    double last = 0.0;
    std::vector<double> sides;   // the rows' sides, edges included; made when first needed
    while (i < end && !horizontal(lines[i])) {
        const line_item &f = lines[i];
        const double y0 = f.yMin, s = f.xMin + f.xMax;
        double y1 = f.yMax;
        bool gap = false;
        // Gaps from one row bound to another: the run crosses a cell that
        // spans the column there (a section row, a spanning currency).
        bool spanned = false;
        std::size_t j = i + 1;
        for (; j < end && !horizontal(lines[j]) && std::fabs(lines[j].xMin + lines[j].xMax - s) < run_px; ++j) {
            const line_item &l = lines[j];
            if (std::fabs(l.yMin - y1) > run_px && maxOverlapRatio(l.yMin, l.yMax, y0, y1) < 0) {
                const long above = bound_near(rows, y1), below = bound_near(rows, l.yMin);
                if (!gap && above >= 0 && below > above) {
                    spanned = true;
                    y1 = std::max(y1, l.yMax);
                } else {
                    gap = true;
                }
            } else {
                y1 = std::max(y1, l.yMax);
            }
        }
        bool accepted = !gap && (last == 0.0 || std::fabs(s / 2 - last) > run_px);
        if (accepted && !spanned) {
            // Column rules stop at a totals row or a header spanning them:
            // reaching either edge is enough. Between a caption and a note
            // row that span the table inside its box they reach neither, but
            // both their ends stop at rows.
            const bool reaches = std::fabs(t.yMax - y1) < edge_px || std::fabs(y0 - t.yMin) < edge_px ||
                                 (meets_row(t, rows, y0) && meets_row(t, rows, y1));
            accepted = reaches && y1 - y0 > bound_share * (t.yMax - t.yMin);
        } else if (accepted) {
            // Pieces cut by spanning rows: each end at a row or an edge, and
            // drawn over at least half of the rows.
            if (sides.empty()) {
                sides = rows;
                complete_edges(sides, t.yMin, t.yMax);
            }
            accepted = meets_row(t, rows, y0) && meets_row(t, rows, y1) && draws_half_the_rows(lines, i, j, sides);
        }
        if (accepted) {
            bounds.push_back(s / 2);
            last = s / 2;
        } else {
            for (std::size_t m = i; m < j; ++m) lines[m].id = 0;
        }
        i = j;
    }
}

// The free rules (id 0) in buckets by their middles across, horizontal and
// vertical ones apart, so that the rules near a table's bounds are found
// without looking at every rule of the page.
class free_rules {
public:
    explicit free_rules(const std::vector<line_item> &lines) {
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t m = 0; m < lines.size(); ++m) {
                const line_item &l = lines[m];
                if (l.id != 0) continue;
                const bool h = horizontal(l);
                bucketed &x = h ? rows_ : cols_;
                const std::size_t b = bucket(h ? l.yMin + l.yMax : l.xMin + l.xMax);
                if (pass == 0)
                    ++x.start[b + 1];
                else
                    x.rules[x.fill[b]++] = m;
            }
            if (pass == 0)
                for (bucketed *x : {&rows_, &cols_}) {
                    for (std::size_t b = 1; b <= buckets; ++b) x->start[b] += x->start[b - 1];
                    x->rules.resize(x->start[buckets]);
                    x->fill.assign(x->start.begin(), x->start.end() - 1);
                }
        }
    }

    // Calls f with the index of every free horizontal (or vertical) rule
    // whose middle lies within the run tolerance of lo..hi, pixels.
    template <class F>
    void near(const std::vector<line_item> &lines, bool horizontal_rules, double lo, double hi, F f) const {
        const bucketed &x = horizontal_rules ? rows_ : cols_;
        const double from = 2 * lo - run_px, to = 2 * hi + run_px;
        for (std::size_t b = bucket(from), last = bucket(to); b <= last; ++b)
            for (std::size_t e = x.start[b]; e < x.start[b + 1]; ++e) {
                const line_item &l = lines[x.rules[e]];
                const double middle = horizontal_rules ? l.yMin + l.yMax : l.xMin + l.xMax;
                if (middle >= from && middle <= to) f(x.rules[e]);
            }
    }

private:
    // Twice the middle, 16 to a bucket, over twice the largest raster page;
    // anything beyond falls into the edge buckets.
    static constexpr std::size_t buckets = 1024;
    static std::size_t bucket(double twice_middle) {
        if (!(twice_middle >= 0)) return 0;
        const double b = twice_middle / 16;
        return b >= buckets - 1 ? buckets - 1 : static_cast<std::size_t>(b);
    }
    struct bucketed {
        std::vector<std::size_t> start = std::vector<std::size_t>(buckets + 1, 0);
        std::vector<std::size_t> rules, fill;
    };
    bucketed rows_, cols_;
};

}  // namespace

pdf_uline_processor::reg_item::reg_item(double xMinA, double xMaxA, double yMinA, double yMaxA, int idA, byte rA, byte gA, byte bA)
    : id(idA), r(rA), g(gA), b(bA), xMin(xMinA), xMax(xMaxA), yMin(yMinA), yMax(yMaxA) {
    thickness = (xMax - xMin < thin_px ? xMax - xMin : yMax - yMin) * k;
    if (thickness < min_thickness_pt) thickness = min_thickness_pt;
}

void pdf_uline_processor::reg_item::cellsBuilding(std::vector<double> rowBounds, std::vector<double> colBounds) {
    tk_trace(1, "pdf_uline_processor::reg_item::cellsBuilding");
    if (rowBounds.size() >= 2 && colBounds.size() >= 2)
        cells.reserve((rowBounds.size() - 1) * (colBounds.size() - 1));
    for (std::size_t i = 0; i + 1 < rowBounds.size(); ++i)
        for (std::size_t j = 0; j + 1 < colBounds.size(); ++j) {
            cells.push_back({colBounds[j] * k, colBounds[j + 1] * k, rowBounds[i] * k, rowBounds[i + 1] * k});
            tk_trace(1, "Cell%d_%d: xMin=%.2f,yMin=%.2f xMax=%.2f,yMax%.2f \n", static_cast<int>(i), static_cast<int>(j),
                     colBounds[j], rowBounds[i], colBounds[j + 1], rowBounds[i + 1]);
        }
    xMin *= k;
    xMax *= k;
    yMin *= k;
    yMax *= k;
}

int pdf_uline_processor::reg_item::is_inCell(double xMinA, double xMaxA, double yMinA, double yMaxA) const {
    tk_trace(1, "pdf_uline_processor::reg_item::is_inCell \xe4\xeb\xff \xf2\xe5\xea\xf1\xf2\xe0 x=%lg..%lg,y=%lg..%lg", xMinA, xMaxA, yMinA, yMaxA);
    if (!(yMin - 2.5 < yMinA && yMaxA < yMax + 2.5 && xMin - 2.5 < xMinA && xMaxA < xMax + 2.5)) return -1;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].owner >= 0) continue;
        const cell_item e = cells[c].rowSpan == 1 && cells[c].colSpan == 1 ? cells[c] : area(c);
        if (e.yMin - 2.5 < yMinA && yMaxA < e.yMax + 2.5 && e.xMin - 2.5 < xMinA && xMaxA < e.xMax + 2.5)
            return static_cast<int>(c);
    }
    return -1;
}

void pdf_uline_processor::tableBuilding() {
    tk_trace(2, "tableBuilding");
    if (lines_.size() < min_rules) return;
    std::size_t first = 0;
    while (first < lines_.size() && !starts_table(lines_[first])) ++first;
    if (first == lines_.size()) return;

    // Growth looks up rules through a grid over the candidates.
    std::vector<pdf_ulin_grid::box> boxes;
    std::vector<int> ids;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (candidate(lines_[i])) {
            boxes.push_back({lines_[i].xMin, lines_[i].xMax, lines_[i].yMin, lines_[i].yMax});
            ids.push_back(static_cast<int>(i));
        }
    pdf_ulin_grid grid;
    grid.build(boxes, ids);
    std::vector<int> seen(lines_.size(), 0);

    std::size_t start = first;
    std::size_t next = lines_.size();   // scan position for the next start, from the end
    for (int n = 1;; ++n) {
        line_item &s = lines_[start];
        s.id = 1000 * n;
        tables_.emplace_back(s.xMin, s.xMax, s.yMin, s.yMax, n, s.r, s.g, s.b);
        grow(tables_.back(), n, lines_, grid, seen);
        while (next > 0 && !candidate(lines_[next - 1])) --next;
        if (next == 0 || n == max_tables) break;
        start = next - 1;
    }

    sort_rules(lines_);

    // Bounds and grid cells, table by table.
    struct built {
        std::size_t table, begin, end;   // the table and its rules lines_[begin, end)
        std::vector<double> rows, cols;  // its bounds, pixels
    };
    std::vector<built> kept_tables;
    std::size_t i = 0;
    while (i < lines_.size() && lines_[i].id == 0) ++i;
    for (std::size_t n = 0; n < tables_.size(); ++n) {
        reg_item &t = tables_[n];
        const std::size_t begin = i;
        std::size_t end = i;
        while (end < lines_.size() && lines_[end].id == 1000 * t.id) ++end;
        std::vector<double> rows, cols;
        row_runs(t, lines_, i, end, rows);
        column_runs(t, lines_, i, end, rows, cols);
        i = end;
        complete_edges(cols, t.xMin, t.xMax);
        complete_edges(rows, t.yMin, t.yMax);
        t.nRowBounds = static_cast<int>(rows.size());
        t.nColBounds = static_cast<int>(cols.size());
        bool keep = rows.size() >= 3 && cols.size() >= 3 && (rows.size() - 1) * (cols.size() - 1) <= max_cells;
        if (keep) {
            t.cellsBuilding(rows, cols);
            keep = assign_cell_ids(t);
            if (!keep) t.cells.clear();
        }
        if (!keep) {
            t.id = 0;
            for (std::size_t m = begin; m < end; ++m) lines_[m].id = 0;
        } else {
            kept_tables.push_back({n, begin, end, std::move(rows), std::move(cols)});
        }
    }

    // Joined cells, once every table is settled: the rules that separate a
    // table's cells are its own and the free ones (rejected runs, dropped
    // tables, rules of other colours such as white separators).
    std::unique_ptr<free_rules> free;   // made when a table first needs it
    for (const built &b : kept_tables) {
        reg_item &t = tables_[b.table];
        pdf_ulin_joins joins(b.rows, b.cols);
        for (std::size_t m = b.begin; m < b.end; ++m) joins.add(lines_[m]);
        if (!joins.find_open()) continue;   // every side drawn by the table's own rules
        if (!free) free = std::make_unique<free_rules>(lines_);
        free->near(lines_, true, b.rows.front(), b.rows.back(), [&](std::size_t m) { joins.add(lines_[m]); });
        free->near(lines_, false, b.cols.front(), b.cols.back(), [&](std::size_t m) { joins.add(lines_[m]); });
        if (joins.find_open()) joins.apply(t);
    }

    // The borders of kept tables leave the held rules; a table given up
    // later hands its own back.
    taken_.reserve(taken_.size() + static_cast<std::size_t>(std::count_if(
                                       lines_.begin(), lines_.end(), [](const line_item &l) { return l.id != 0; })));
    std::size_t held = 0;
    for (line_item &l : lines_) {
        if (l.id != 0)
            taken_.push_back(l);
        else
            lines_[held++] = l;
    }
    lines_.resize(held);
    // Windows-1251 text: "%d(%d) lines left".
    tk_trace(1, "\xee\xf1\xf2\xe0\xeb\xee\xf1\xfc %d(%d) \xeb\xe8\xed\xe8\xe9", static_cast<int>(lines_.size()), static_cast<int>(lines_.size()));
}
