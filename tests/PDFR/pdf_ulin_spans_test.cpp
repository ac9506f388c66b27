// Joined cells and double rules in table recognition, and tables given up
// after they were built (rules fed through set_line, raster pixels).
#include "pdf_ulin.h"
#include "pdf_ulin_test_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using pdfrtest::feed;
using pdfrtest::grid;
using pdfrtest::seg;
using pdfrtest::with;

const double k = pdf_uline_processor::k;

// A joined cell: its heading (top-left) grid cell and its size.
struct span {
    int head, rows, cols;
};

struct join_case {
    const char *name;
    std::vector<seg> rules;
    int rows, cols;              // bounds of table 1
    std::vector<span> joined;    // every other grid cell stands alone
    std::size_t held = 0;        // rules still held afterwards
};

std::ostream &operator<<(std::ostream &os, const join_case &c) { return os << c.name; }

// Rules of one bound drawn per cell: pieces between consecutive cuts.
std::vector<seg> pieces(bool horizontal, double at, const std::vector<double> &cuts) {
    std::vector<seg> out;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        out.push_back(horizontal ? seg{cuts[i], cuts[i + 1], at, at} : seg{at, at, cuts[i], cuts[i + 1]});
    return out;
}

std::vector<join_case> join_cases() {
    const std::vector<double> four = {100, 200, 300, 400};
    const std::vector<seg> outer3 = grid({100, 300, 400}, {100, 700}, 100, 700, 100, 400);
    const seg white{300, 300, 100, 200, 255, 255, 255};
    std::vector<seg> doubles = grid({}, {100, 300, 500}, 100, 500, 100, 300);
    for (double y : {100.0, 200.0, 300.0})
        doubles = with(with(doubles, pieces(true, y, {100, 300, 500})), pieces(true, y + 4, {100, 300, 500}));
    std::vector<seg> double_columns = grid({100, 200, 300}, {}, 100, 500, 100, 300);
    for (double x : {100.0, 300.0, 500.0})
        double_columns = with(with(double_columns, pieces(false, x, {100, 200, 300})), pieces(false, x + 4, {100, 200, 300}));
    // Five by five cells whose top-left four share no inner rule.
    const std::vector<seg> block =
        with(grid({100, 300, 400, 500, 600}, {100, 500, 700, 900, 1100}, 100, 1100, 100, 600),
             {{300, 300, 300, 600}, {500, 1100, 200, 200}});
    return {
        {"full_grid_keeps_every_cell", grid(four, {100, 300, 500}, 100, 500, 100, 400), 4, 3, {}},
        {"totals_row_spans_the_columns",
         with(grid(four, {100, 500}, 100, 500, 100, 400), {{300, 300, 100, 300}}), 4, 3, {{4, 1, 2}}},
        {"header_spans_two_columns",
         with(grid(four, {100, 500}, 100, 500, 100, 400), {{300, 300, 200, 400}}), 4, 3, {{0, 1, 2}}},
        {"label_spans_two_rows",
         with(grid({100, 300}, {100, 300, 500, 700}, 100, 700, 100, 300), {{300, 700, 200, 200}}), 3, 4, {{0, 2, 1}}},
        {"two_level_header",
         with(outer3, {{300, 700, 200, 200}, {300, 300, 100, 400}, {500, 500, 200, 400}}), 4, 4,
         {{0, 2, 1}, {1, 1, 2}}},
        {"white_separator_keeps_cells_apart",
         with(grid(four, {100, 500}, 100, 500, 100, 400), {{300, 300, 200, 400}, white}), 4, 3, {}, 1},
        {"join_that_is_no_rectangle_is_not_made",
         with(outer3, {{300, 300, 200, 400}, {500, 500, 100, 400}, {300, 700, 200, 200}}), 4, 4, {{0, 1, 2}}},
        {"block_of_four_cells", block, 6, 6, {{0, 2, 2}}},
        {"side_drawn_over_half_keeps_cells_apart",
         with(grid(four, {100, 500}, 100, 500, 100, 400), {{300, 300, 100, 350}}), 4, 3, {}},
        {"side_drawn_under_half_joins",
         with(grid(four, {100, 500}, 100, 500, 100, 400), {{300, 300, 100, 349}}), 4, 3, {{4, 1, 2}}},
        // The second line of each double rule is freed, the grid stays whole.
        {"double_rule_per_cell", doubles, 3, 3, {}, 6},
        {"double_column_rule_per_cell", double_columns, 3, 3, {}, 6},
    };
}

class joined_cells : public testing::TestWithParam<join_case> {};

TEST_P(joined_cells, cover_the_grid_cells_whose_sides_are_not_drawn) {
    const join_case &c = GetParam();
    pdf_uline_processor store(1);
    feed(store, c.rules);
    store.tableBuilding();
    ASSERT_GE(store.table_count(), 1u);
    const auto *t = store.table(1);
    ASSERT_EQ(t->id, 1);
    ASSERT_EQ(t->nRowBounds, c.rows);
    ASSERT_EQ(t->nColBounds, c.cols);
    const int nc = c.cols - 1;
    ASSERT_EQ(t->cells.size(), static_cast<std::size_t>((c.rows - 1) * nc));
    std::vector<int> owner(t->cells.size(), -1), rows(t->cells.size(), 1), cols(t->cells.size(), 1);
    for (const span &s : c.joined) {
        for (int r = 0; r < s.rows; ++r)
            for (int q = 0; q < s.cols; ++q) {
                const int cell = s.head + r * nc + q;
                owner[cell] = s.head, rows[cell] = 0, cols[cell] = 0;
            }
        owner[s.head] = -1, rows[s.head] = s.rows, cols[s.head] = s.cols;
    }
    for (std::size_t i = 0; i < t->cells.size(); ++i) {
        EXPECT_EQ(t->cells[i].owner, owner[i]) << "cell " << i;
        EXPECT_EQ(t->cells[i].rowSpan, rows[i]) << "cell " << i;
        EXPECT_EQ(t->cells[i].colSpan, cols[i]) << "cell " << i;
    }
    EXPECT_EQ(store.lines().size(), c.held);
}

INSTANTIATE_TEST_SUITE_P(tables, joined_cells, testing::ValuesIn(join_cases()),
                         [](const testing::TestParamInfo<join_case> &info) { return std::string(info.param.name); });

// The header of the spanning case: one cell over both columns of the top row.
class spanning_header : public testing::Test {
protected:
    void SetUp() override {
        feed(store, with(grid({100, 200, 300, 400}, {100, 500}, 100, 500, 100, 400), {{300, 300, 200, 400}}));
        store.tableBuilding();
        ASSERT_NE(store.table(1), nullptr);
        ASSERT_EQ(store.table(1)->id, 1);
    }
    // Held by pointer: the store's destructor may throw.
    std::unique_ptr<pdf_uline_processor> storage = std::make_unique<pdf_uline_processor>(1);
    pdf_uline_processor &store = *storage;
};

TEST_F(spanning_header, a_word_across_the_hidden_bound_is_in_the_joined_cell) {
    EXPECT_EQ(store.process_is_inCell(150 * k, 450 * k, 120 * k, 180 * k), 10000);
    // Either half of the joined cell answers with its head.
    EXPECT_EQ(store.process_is_inCell(350 * k, 450 * k, 120 * k, 180 * k), 10000);
    EXPECT_EQ(store.process_is_inCell(350 * k, 450 * k, 220 * k, 280 * k), 10003);
    const auto area = store.table(1)->area(0);
    EXPECT_DOUBLE_EQ(area.xMin, 100 * k);
    EXPECT_DOUBLE_EQ(area.xMax, 500 * k);
    EXPECT_DOUBLE_EQ(area.yMax, 200 * k);
    // A covered cell keeps its own grid box.
    EXPECT_DOUBLE_EQ(store.table(1)->cells[1].xMin, 300 * k);
}

TEST_F(spanning_header, a_table_given_up_holds_its_rules_again) {
    const std::size_t before = store.lines().size();
    store.give_up(1);
    EXPECT_EQ(store.table(1)->id, 0);
    EXPECT_TRUE(store.table(1)->cells.empty());
    EXPECT_EQ(store.lines().size(), before + 7);
    for (const auto &l : store.lines()) EXPECT_EQ(l.id, 0);
    EXPECT_EQ(store.process_is_inCell(350 * k, 450 * k, 220 * k, 280 * k), 0);
    EXPECT_EQ(store.table_of_cell(10003), nullptr);
    // Twice, or an unknown table: nothing more happens.
    store.give_up(1);
    store.give_up(7);
    EXPECT_EQ(store.lines().size(), before + 7);
    store.flush();
    EXPECT_TRUE(store.lines().empty());
}

// Only the given-up table's rules come back; the other table keeps its own.
TEST(give_up, leaves_the_other_tables_alone) {
    pdf_uline_processor store(1);
    feed(store, grid({100, 200, 300}, {100, 300, 500}, 100, 500, 100, 300));
    feed(store, grid({1000, 1100, 1200}, {100, 300, 500}, 100, 500, 1000, 1200));
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 2u);
    store.give_up(2);
    EXPECT_EQ(store.lines().size(), 6u);
    for (const auto &l : store.lines()) EXPECT_GE(l.yMin, 1000);
    EXPECT_EQ(store.process_is_inCell(110 * k, 290 * k, 120 * k, 180 * k), 10000);
}

// Union length of the stretches within lo..hi.
double covered(std::vector<std::pair<double, double>> s, double lo, double hi) {
    std::sort(s.begin(), s.end());
    double total = 0, from = lo;
    for (const auto &p : s) {
        const double a = std::max(p.first, from), b = std::min(p.second, hi);
        if (b > a) total += b - a, from = b;
    }
    return total;
}

// Grids whose inner sides are drawn whole, in part or not at all, the rules
// in random order: the joined cells tile the grid with rectangles headed
// top-left, every side inside a joined cell is drawn less than half, and no
// two lone cells side by side are left apart by such a side. What is drawn
// is measured here from all the rules, on the bounds the table found.
TEST(joined_cells_robustness, random_sides_give_rectangles_joined_only_across_open_sides) {
    std::mt19937 rng(99);
    int checked = 0, joined = 0;
    for (int round = 0; round < 200; ++round) {
        const int rows = 2 + static_cast<int>(rng() % 6), cols = 2 + static_cast<int>(rng() % 6);
        std::vector<double> ys, xs;
        for (int i = 0; i <= rows; ++i) ys.push_back(100 + 40.0 * i);
        for (int j = 0; j <= cols; ++j) xs.push_back(100 + 60.0 * j);
        std::vector<seg> rules = grid({ys.front(), ys.back()}, {xs.front(), xs.back()}, xs.front(), xs.back(), ys.front(), ys.back());
        // A side drawn whole, from a random point over a random length, or not.
        auto piece = [&](double lo, double hi) {
            const unsigned kind = rng() % 6;
            if (kind == 0) return std::make_pair(0.0, -1.0);
            if (kind == 1) {
                const double a = lo + (hi - lo) * (rng() % 100) / 100.0;
                return std::make_pair(a, a + (hi - lo) * (rng() % 100) / 100.0);
            }
            return std::make_pair(lo, hi);
        };
        for (int i = 1; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const auto p = piece(xs[j], xs[j + 1]);
                if (p.second >= p.first) rules.push_back({p.first, p.second, ys[i], ys[i]});
            }
        for (int j = 1; j < cols; ++j)
            for (int i = 0; i < rows; ++i) {
                const auto p = piece(ys[i], ys[i + 1]);
                if (p.second >= p.first) rules.push_back({xs[j], xs[j], p.first, p.second});
            }
        std::shuffle(rules.begin() + 1, rules.end(), rng);   // the first still starts the table
        pdf_uline_processor store(1);
        feed(store, rules);
        store.tableBuilding();
        const auto *t = store.table(1);
        ASSERT_NE(t, nullptr);
        if (t->id == 0) continue;
        ++checked;
        const int nr = t->nRowBounds - 1, nc = t->nColBounds - 1;
        std::vector<double> by, bx;   // the table's bounds, pixels
        for (int i = 0; i < nr; ++i) by.push_back(t->cells[static_cast<std::size_t>(i * nc)].yMin / k);
        by.push_back(t->cells.back().yMax / k);
        for (int j = 0; j < nc; ++j) bx.push_back(t->cells[static_cast<std::size_t>(j)].xMin / k);
        bx.push_back(t->cells.back().xMax / k);
        // The stretches of the rules lying on a bound, any colour, any table.
        auto on = [&](bool across, double bound) {
            std::vector<std::pair<double, double>> out;
            for (const seg &r : rules) {
                const bool horizontal = r.y1 - r.y0 < 7;
                if (horizontal != across) continue;
                const double sum = across ? r.y0 + r.y1 : r.x0 + r.x1;
                if (std::fabs(sum - 2 * bound) < 7) out.emplace_back(across ? r.x0 : r.y0, across ? r.x1 : r.y1);
            }
            return out;
        };
        auto open_right = [&](int r, int c) { return covered(on(false, bx[c + 1]), by[r], by[r + 1]) < 0.5 * (by[r + 1] - by[r]); };
        auto open_down = [&](int r, int c) { return covered(on(true, by[r + 1]), bx[c], bx[c + 1]) < 0.5 * (bx[c + 1] - bx[c]); };
        auto at = [nc](int r, int c) { return static_cast<std::size_t>(r * nc + c); };
        std::vector<int> head(t->cells.size(), -1);
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) {
                const auto &cell = t->cells[at(r, c)];
                if (cell.owner >= 0) continue;
                ASSERT_GE(cell.rowSpan, 1) << round;
                ASSERT_GE(cell.colSpan, 1) << round;
                ASSERT_LE(r + cell.rowSpan, nr) << round;
                ASSERT_LE(c + cell.colSpan, nc) << round;
                joined += cell.rowSpan * cell.colSpan > 1;
                for (int r2 = r; r2 < r + cell.rowSpan; ++r2)
                    for (int c2 = c; c2 < c + cell.colSpan; ++c2) {
                        EXPECT_EQ(head[at(r2, c2)], -1) << round << " cell " << at(r2, c2) << " covered twice";
                        head[at(r2, c2)] = static_cast<int>(at(r, c));
                        if (c2 + 1 < c + cell.colSpan) {
                            EXPECT_TRUE(open_right(r2, c2)) << round;
                        }
                        if (r2 + 1 < r + cell.rowSpan) {
                            EXPECT_TRUE(open_down(r2, c2)) << round;
                        }
                    }
            }
        auto lone = [&](std::size_t x) { return t->cells[x].rowSpan == 1 && t->cells[x].colSpan == 1; };
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) {
                const std::size_t a = at(r, c);
                ASSERT_NE(head[a], -1) << round << " cell " << a;
                if (head[a] != static_cast<int>(a)) {
                    EXPECT_EQ(t->cells[a].owner, head[a]) << round;
                }
                if (c + 1 < nc && lone(a) && lone(at(r, c + 1))) {
                    EXPECT_FALSE(open_right(r, c)) << round << " cell " << a;
                }
                if (r + 1 < nr && lone(a) && lone(at(r + 1, c))) {
                    EXPECT_FALSE(open_down(r, c)) << round << " cell " << a;
                }
            }
    }
    // The rounds reach both outcomes.
    EXPECT_GT(checked, 50);
    EXPECT_GT(joined, 20);
}

}  // namespace
