// Table recognition over rules fed through set_line (raster pixels).
#include "pdf_ulin.h"
#include "pdf_ulin_test_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <set>

namespace {

// Every test here feeds rules in raster pixels, runs tableBuilding once and reads back the store;
// kept tables and cells are reported multiplied by k, while dropped tables keep their pixel
// bounds.
typedef pdf_uline_processor::line_item line_item;
const double k = pdf_uline_processor::k;

using pdfrtest::feed;
using pdfrtest::grid;
using pdfrtest::seg;
using pdfrtest::with;

// The plain 3 x 3 grid: rows 100, 200, 300 and columns 100, 300, 500.
std::vector<seg> base_grid() { return grid({100, 200, 300}, {100, 300, 500}, 100, 500, 100, 300); }

// A box with a caption row (100..130) and a note row (320..350) across its
// width, and a full-height column rule at 200.
std::vector<seg> captioned_box() { return grid({100, 130, 320, 350}, {100, 200, 500}, 100, 500, 100, 350); }

// Rule fragments of a form: a rule under a field on the left, one under the
// amounts on the right crossing 0.72 of the box, short column rules above
// and between them; no row crosses the box.
std::vector<seg> form_fragments() {
    // The box these fragments span runs from x 149 to 1055, 906 px; the right-hand rule 400..1055
    // covers 655 px, about 0.72 of that, so it falls short of the 0.8 a row needs to frame a table
    // by itself.
    return {{149, 400, 361, 362}, {400, 1055, 387, 388}, {400, 402, 336, 361}, {400, 401, 363, 387},
            {400, 401, 388, 411}, {511, 513, 336, 361}, {512, 512, 363, 387}};
}

// Three full-height column rules, a row rule from the left edge to rowEnd
// and a short one on from there, lower down.
std::vector<seg> columns_and_a_row(double rowEnd) {
    // The box is 400 px wide, so 0.8 of it is 320: rowEnd 420 gives a 320 px row, not over the
    // limit, while 421 gives 321 px and frames a table.
    return with(grid({}, {100, 300, 500}, 100, 500, 100, 300), {{100, rowEnd, 200, 200}, {rowEnd, 500, 300, 300}});
}

// Four rows 100 px high between 100 and 500, full-height columns at 100,
// 200 and 500.
std::vector<seg> four_rows() { return grid({100, 200, 300, 400, 500}, {100, 200, 500}, 100, 500, 100, 500); }

// One parameterised case: the rules fed in raster pixels and what tableBuilding must leave behind,
// checked by builds_the_expected_grid.
struct table_case {
    const char *name;
    std::vector<seg> rules;
    std::size_t tables;           // table slots, dropped ones included
    int kept_rows, kept_cols;     // bounds of table 1; 0 when dropped
    std::size_t held;             // rules still held afterwards
};

// Lets gtest print a case by its name when an assertion fails.
std::ostream &operator<<(std::ostream &os, const table_case &c) { return os << c.name; }

std::vector<table_case> cases() {
    // The boundary pairs put numbers on the limits: the base grid is 400 px wide and 200 px tall,
    // so a row from 100 to 300 is exactly half the width and is rejected while 100..301 is kept; a
    // column at x 400 must come within 9 px of the top 100 or bottom 300, so an end at 291 passes
    // and one at 290 fails.
    return {
        {"three_rules_change_nothing", grid({100, 200}, {100}, 100, 500, 100, 300), 0, 0, 0, 3},
        {"plain_grid", base_grid(), 1, 3, 3, 0},
        {"rows_3px_apart_are_one_run", with(base_grid(), {{100, 500, 103, 103}}), 1, 3, 3, 0},
        {"rows_5px_apart_second_run_rejected", with(base_grid(), {{100, 500, 105, 105}}), 1, 3, 3, 1},
        {"row_of_exactly_half_the_width_rejected", with(base_grid(), {{100, 300, 250, 250}}), 1, 3, 3, 1},
        {"row_longer_than_half_the_width_accepted", with(base_grid(), {{100, 301, 250, 250}}), 1, 4, 3, 0},
        // Shorter rows are bounds only beside one across 0.8 of the width.
        {"rows_of_at_most_0_8_the_width_alone_make_no_table", columns_and_a_row(420), 1, 0, 0, 5},
        {"row_over_0_8_the_width_frames_a_table", columns_and_a_row(421), 1, 3, 3, 1},
        {"form_fragments_without_a_row_across_make_no_table", form_fragments(), 1, 0, 0, 7},
        {"form_fragments_under_a_row_across_make_a_table", with(form_fragments(), {{149, 1055, 336, 336}}), 1, 3, 4, 1},
        {"column_ending_10px_above_bottom_rejected", with(base_grid(), {{400, 400, 150, 290}}), 1, 3, 3, 1},
        {"column_ending_9px_above_bottom_accepted", with(base_grid(), {{400, 400, 150, 291}}), 1, 3, 4, 0},
        {"column_starting_10px_below_top_rejected", with(base_grid(), {{400, 400, 110, 250}}), 1, 3, 3, 1},
        {"column_starting_9px_below_top_accepted", with(base_grid(), {{400, 400, 109, 250}}), 1, 3, 4, 0},
        {"column_of_exactly_half_the_height_rejected", with(base_grid(), {{400, 400, 100, 200}}), 1, 3, 3, 1},
        {"column_from_row_bound_to_row_bound_accepted", with(captioned_box(), {{300, 300, 130, 320}}), 1, 4, 4, 0},
        {"column_ending_9px_from_row_bounds_accepted", with(captioned_box(), {{300, 300, 139, 311}}), 1, 4, 4, 0},
        {"column_starting_10px_below_a_row_bound_rejected", with(captioned_box(), {{300, 300, 140, 320}}), 1, 4, 3, 1},
        {"column_ending_10px_above_a_row_bound_rejected", with(captioned_box(), {{300, 300, 130, 310}}), 1, 4, 3, 1},
        // Only accepted rows count: the short rule at 320 is no bound.
        {"column_ending_at_a_rejected_row_rejected",
         with(grid({100, 130, 350}, {100, 200, 500}, 100, 500, 100, 350), {{100, 250, 320, 320}, {300, 300, 130, 320}}),
         1, 3, 3, 2},
        // Pieces of a column rule cut by rows that span the column.
        {"column_cut_by_a_spanning_middle_row_accepted",
         with(four_rows(), {{300, 300, 100, 200}, {300, 300, 300, 500}}), 1, 5, 4, 0},
        {"column_gap_ending_off_a_row_bound_rejected",
         with(four_rows(), {{300, 300, 100, 200}, {300, 300, 320, 500}}), 1, 5, 3, 2},
        {"column_pieces_over_half_the_rows_accepted",
         with(four_rows(), {{300, 300, 100, 200}, {300, 300, 300, 400}}), 1, 5, 4, 0},
        {"column_pieces_under_half_the_rows_rejected",
         with(grid({100, 200, 300, 400, 500, 600}, {100, 200, 500}, 100, 500, 100, 600),
              {{300, 300, 100, 200}, {300, 300, 300, 400}}),
         1, 6, 3, 2},
        {"column_broken_around_one_row_bound_rejected",
         with(four_rows(), {{300, 300, 100, 195}, {300, 300, 205, 500}}), 1, 5, 3, 2},
        {"column_piece_ending_inside_a_row_rejected",
         with(four_rows(), {{300, 300, 100, 200}, {300, 300, 300, 450}}), 1, 5, 3, 2},
        {"row_with_20px_hole_rejected",
         with(grid({100, 300, 400}, {100, 300, 500}, 100, 500, 100, 400), {{100, 290, 200, 200}, {310, 500, 200, 200}}), 1, 3, 3, 2},
        {"row_with_5px_hole_accepted",
         with(grid({100, 300, 400}, {100, 300, 500}, 100, 500, 100, 400), {{100, 295, 200, 200}, {300, 500, 200, 200}}), 1, 4, 3, 0},
        {"missing_left_border_gets_table_edge", grid({100, 200, 300}, {100, 300, 500}, 60, 500, 100, 300), 1, 3, 4, 0},
        {"colour_off_by_2_starts_own_table", with(base_grid(), {{400, 400, 100, 300, 2, 0, 0}}), 2, 3, 3, 1},
        {"colour_off_by_1_joins", with(base_grid(), {{400, 400, 100, 300, 0, 1, 1}}), 1, 3, 4, 0},
        {"two_row_bounds_dropped", grid({100, 300}, {100, 300, 500}, 100, 500, 100, 300), 1, 0, 0, 5},
        {"short_rules_never_join", with(base_grid(), {{600, 612, 150, 150}}), 1, 3, 3, 1},
        {"far_rule_starts_a_dropped_table", with(base_grid(), {{100, 500, 310, 310}}), 2, 3, 3, 1},
        // The right column is reached only through the row extension stored
        // after it, so the table grows in more than one pass.
        {"growth_reaches_rules_through_later_ones",
         with(with({{100, 500, 100, 100}, {520, 520, 100, 300}}, grid({200, 300}, {100, 300, 500}, 100, 500, 100, 300)),
              {{500, 530, 200, 200}}),
         1, 3, 4, 0},
    };
}

class table_building : public testing::TestWithParam<table_case> {};

// Feeds one case, builds tables, then checks the slot count, table 1's bounds and cells, and that
// every held rule is left unassigned.
TEST_P(table_building, builds_the_expected_grid) {
    const table_case &c = GetParam();
    pdf_uline_processor store(1);
    feed(store, c.rules);
    store.tableBuilding();
    // ASSERT rather than EXPECT, because table(1) is dereferenced below whenever a slot exists.
    ASSERT_EQ(store.table_count(), c.tables);
    if (c.tables > 0) {
        const auto *t = store.table(1);
        // A dropped table keeps its slot but has id 0 and no cells.
        if (c.kept_rows == 0) {
            EXPECT_EQ(t->id, 0);
            EXPECT_TRUE(t->cells.empty());
        } else {
            EXPECT_EQ(t->id, 1);
            EXPECT_EQ(t->nRowBounds, c.kept_rows);
            EXPECT_EQ(t->nColBounds, c.kept_cols);
            // Cells are the gaps between bounds: 3 row and 3 column bounds give 2 x 2 = 4 cells.
            EXPECT_EQ(t->cells.size(), static_cast<std::size_t>((c.kept_rows - 1) * (c.kept_cols - 1)));
        }
    }
    // Rules absorbed into a kept table leave the store; only rejected or free ones remain, and
    // each must have id 0.
    EXPECT_EQ(store.lines().size(), c.held);
    for (const line_item &l : store.lines()) EXPECT_EQ(l.id, 0);
}

// The name generator gives each instance its case name, so names in cases() must be distinct and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(tables, table_building, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<table_case> &info) { return std::string(info.param.name); });

// Fewer than four rules: building changes nothing, and the store keeps them in the order set_line
// received them, the row at 300 first.
TEST(tables, three_rules_keep_their_capture_order) {
    pdf_uline_processor store(1);
    feed(store, {{100, 500, 300, 300}, {100, 100, 100, 300}, {100, 500, 100, 100}});
    store.tableBuilding();
    ASSERT_EQ(store.lines().size(), 3u);
    EXPECT_EQ(store.lines()[0].yMin, 300);
    EXPECT_EQ(store.lines()[1].yMax, 300);
    EXPECT_EQ(store.lines()[2].yMin, 100);
}

// The plain grid has row bounds 100, 200, 300 and column bounds 100, 300, 500 px; cells and the
// box come back multiplied by k, left to right within a row, then row by row.
TEST(tables, cells_and_box_are_in_points_row_by_row) {
    pdf_uline_processor store(1);
    feed(store, base_grid());
    store.tableBuilding();
    const auto *t = store.table(1);
    ASSERT_EQ(t->cells.size(), 4u);
    EXPECT_DOUBLE_EQ(t->cells[0].xMin, 100 * k);
    EXPECT_DOUBLE_EQ(t->cells[0].xMax, 300 * k);
    EXPECT_DOUBLE_EQ(t->cells[0].yMin, 100 * k);
    EXPECT_DOUBLE_EQ(t->cells[0].yMax, 200 * k);
    EXPECT_DOUBLE_EQ(t->cells[1].xMin, 300 * k);   // top row first
    EXPECT_DOUBLE_EQ(t->cells[2].yMin, 200 * k);
    EXPECT_DOUBLE_EQ(t->xMin, 100 * k);
    EXPECT_DOUBLE_EQ(t->yMax, 300 * k);
    EXPECT_DOUBLE_EQ(t->thickness, 0.3);   // a hairline start
}

TEST(tables, thickness_comes_from_the_starting_rule) {
    // Thickness is the smaller extent times k: a 400 x 3 px rule gives 3k, and a 2 x 200 px
    // upright one gives 2k.
    pdf_uline_processor::reg_item thin(100, 500, 100, 103, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(thin.thickness, 3 * k);
    pdf_uline_processor::reg_item tall(100, 102, 100, 300, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(tall.thickness, 2 * k);
}

TEST(tables, held_rules_are_ordered_by_table_then_rows) {
    pdf_uline_processor store(1);
    // Rejected rows of table 1, the rule of a dropped table 2, a free rule.
    feed(store, with(base_grid(), {{100, 500, 105, 105}, {100, 300, 250, 250}, {900, 960, 40, 40, 9, 9, 9}, {10, 20, 900, 900}}));
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 2u);
    // The grid's rules are absorbed; the four extra ones stay: two rejected rows, the 60 px rule
    // of another colour that starts its own dropped table, and a short free one.
    ASSERT_EQ(store.lines().size(), 4u);
    EXPECT_EQ(store.lines()[0].xMin, 10);    // free rules first
    EXPECT_EQ(store.lines()[1].yMin, 105);   // then table 1's, top to bottom
    EXPECT_EQ(store.lines()[2].yMin, 250);
    EXPECT_EQ(store.lines()[3].xMin, 900);   // then table 2's
}

// The left column ends at 300k; a word box may overrun that edge by 2.4 and still count as inside
// cell 10000, but not by 2.5; a box in the bottom-right cell gets 10003, its row-major index 3.
TEST(cells, word_boxes_near_a_cell_edge) {
    pdf_uline_processor store(1);
    feed(store, base_grid());
    store.tableBuilding();
    const double right = 300 * k;
    EXPECT_EQ(store.process_is_inCell(110 * k, right + 2.4, 120 * k, 180 * k), 10000);
    EXPECT_EQ(store.process_is_inCell(110 * k, right + 2.5, 120 * k, 180 * k), 0);
    EXPECT_EQ(store.process_is_inCell(310 * k, 490 * k, 220 * k, 280 * k), 10003);
    // Across two cells of the table.
    EXPECT_EQ(store.process_is_inCell(250 * k, 350 * k, 120 * k, 180 * k), 0);
    EXPECT_EQ(store.process_is_inCell(600 * k, 650 * k, 120 * k, 180 * k), 0);
}

// Two identical grids of 3 columns and 2 rows, far apart; the box at x 520..680, y 1020..1080 px
// lies in the second table's top row, third column (row-major index 2), so the test expects id
// 20002, and cell_index, table_of_cell and cell_of must all map it back.
TEST(cells, third_cell_of_the_second_table) {
    pdf_uline_processor store(1);
    const std::vector<double> cols = {100, 300, 500, 700};
    feed(store, grid({100, 200, 300}, cols, 100, 700, 100, 300));
    feed(store, grid({1000, 1100, 1200}, cols, 100, 700, 1000, 1200));
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 2u);
    const int id = store.process_is_inCell(520 * k, 680 * k, 1020 * k, 1080 * k);
    EXPECT_EQ(id, 20002);
    EXPECT_EQ(store.table_of_cell(id), store.table(2));
    EXPECT_EQ(store.cell_index(id), 2);
    EXPECT_DOUBLE_EQ(store.cell_of(id)->xMin, 500 * k);
}

// 101 bounds each way give a 100 x 100 table of 10000 cells; probing rows and columns 0, 33, 66
// and 99 checks that ids stay unique, map back to table 1 and index row * 100 + col, and that the
// second table's first cell reuses none of them.
TEST(cells, tables_of_ten_thousand_cells_get_ids_that_never_collide) {
    pdf_uline_processor store(1);
    std::vector<double> lines101;
    for (int i = 0; i <= 100; ++i) lines101.push_back(100 + 10 * i);
    feed(store, grid(lines101, lines101, 100, 1100, 100, 1100));      // 100 x 100 cells
    feed(store, grid({1500, 1600, 1700}, {100, 300, 500}, 100, 500, 1500, 1700));
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 2u);
    ASSERT_EQ(store.table(1)->cells.size(), 10000u);
    std::set<int> ids;
    for (int row = 0; row < 100; row += 33)
        for (int col = 0; col < 100; col += 33) {
            // Cell centre, 5 px inside its top-left corner, scaled by k; the probe is a 1-unit box
            // around it.
            const double x = (100 + 10 * col + 5) * k, y = (100 + 10 * row + 5) * k;
            const int id = store.process_is_inCell(x - 0.5, x + 0.5, y - 0.5, y + 0.5);
            ASSERT_NE(id, 0);
            EXPECT_TRUE(ids.insert(id).second);
            EXPECT_EQ(store.table_of_cell(id), store.table(1));
            EXPECT_EQ(store.cell_index(id), row * 100 + col);
        }
    const int small = store.process_is_inCell(150 * k, 250 * k, 1550 * k, 1580 * k);
    EXPECT_EQ(small, 20000);
    EXPECT_EQ(ids.count(small), 0u);
    EXPECT_EQ(store.table_of_cell(small), store.table(2));
    // The test also expects id 19999 to name no table and id 0 to have index -1.
    EXPECT_EQ(store.table_of_cell(19999), nullptr);
    EXPECT_EQ(store.cell_index(0), -1);
}

// The growth of a table as the rules are literally walked: passes in store
// order until a pass adds nothing, the next start at the last free rule.
struct reference_table {
    // Bounding box of the gathered rules in pixels, and how many there are, the start rule
    // included.
    double xMin, xMax, yMin, yMax;
    std::size_t rules;
};

// Takes the rules by value, so it can mark them with table numbers without touching the store.
std::vector<reference_table> reference_growth(std::vector<line_item> lines) {
    auto w = [](const line_item &l) { return l.xMax - l.xMin; };
    auto h = [](const line_item &l) { return l.yMax - l.yMin; };
    // A rule joins only if it is still unassigned and at least 15 px long in one direction; a
    // start rule needs only 7 px.
    auto cand = [&](const line_item &l) { return l.id == 0 && (w(l) >= 15 || h(l) >= 15); };
    // Overlap test on one axis: a rule of zero extent there joins if its coordinate lies in the
    // closed range, so a row at y 304 touches a box ending at 300 widened by 4, while one at 305
    // does not; otherwise the overlap must be strictly positive.
    auto meets = [](double a0, double a1, double b0, double b1) {
        if (b0 == b1) return a0 <= b0 && b0 <= a1;
        return std::min(a1, b1) - std::max(a0, b0) > 0;
    };
    std::vector<reference_table> out;
    // Fewer than four rules make no tables at all.
    if (lines.size() < 4) return out;
    // The first start is the first rule in store order that is at least 7 px wide or tall; with
    // none, there are no tables.
    std::size_t s = 0;
    while (s < lines.size() && !(w(lines[s]) >= 7 || h(lines[s]) >= 7)) ++s;
    if (s == lines.size()) return out;
    // Each round grows table n from its start rule, taking that rule's colour, until a full pass
    // over all rules adds nothing.
    for (int n = 1;; ++n) {
        reference_table t{lines[s].xMin, lines[s].xMax, lines[s].yMin, lines[s].yMax, 1};
        const line_item start = lines[s];
        lines[s].id = n;
        for (bool added = true; added;) {
            added = false;
            for (line_item &l : lines) {
                // The colour must differ by at most 1 in each channel from the start rule's
                // colour.
                if (!cand(l) || std::abs(l.r - start.r) >= 2 || std::abs(l.g - start.g) >= 2 || std::abs(l.b - start.b) >= 2) continue;
                // The rule must meet the box widened by 4 px on both axes; the box then grows to
                // cover it, so later rules in the same pass are tested against the larger box.
                if (!meets(t.yMin - 4, t.yMax + 4, l.yMin, l.yMax) || !meets(t.xMin - 4, t.xMax + 4, l.xMin, l.xMax)) continue;
                l.id = n;
                t.xMin = std::min(t.xMin, l.xMin), t.xMax = std::max(t.xMax, l.xMax);
                t.yMin = std::min(t.yMin, l.yMin), t.yMax = std::max(t.yMax, l.yMax);
                ++t.rules;
                added = true;
            }
        }
        out.push_back(t);
        // The next start is the last remaining candidate in store order; when none is left, the
        // walk ends.
        std::size_t next = lines.size();
        while (next > 0 && !cand(lines[next - 1])) --next;
        if (next == 0) break;
        s = next - 1;
    }
    return out;
}

// Forty rounds with a fixed seed, each of 4 to 403 random rules, compare tableBuilding's table
// count and each table's xMin and yMax against reference_growth run over the same stored rules.
TEST(robustness, random_rules_build_the_same_tables_as_the_literal_walk) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        pdf_uline_processor store(1);
        const int count = 4 + static_cast<int>(rng() % 400);
        for (int i = 0; i < count; ++i) {
            const unsigned span = i % 10 == 0 ? 6000 : 1200;   // some beyond the grid of buckets
            // Rules are 0..299 px long and 0..5 px thick, so some are too short to start or join a
            // table; only red varies, 0..2, so a difference of 2 splits tables.
            const double a = rng() % span, b = rng() % span, len = rng() % 300, thick = rng() % 6;
            const int colour = static_cast<int>(rng() % 3);
            if (rng() % 2)
                store.set_line(a, a + len, b, b + thick, static_cast<unsigned char>(colour), 0, 0);
            else
                store.set_line(a, a + thick, b, b + len, static_cast<unsigned char>(colour), 0, 0);
        }
        // The reference runs before tableBuilding, because building removes absorbed rules from
        // the store.
        const std::vector<reference_table> expect = reference_growth(store.lines());
        const std::size_t before = store.lines().size();
        store.tableBuilding();
        ASSERT_EQ(store.table_count(), expect.size()) << round;
        std::size_t removed = 0;
        for (std::size_t i = 0; i < expect.size(); ++i) {
            const auto *t = store.table(static_cast<int>(i + 1));
            // Kept tables report scaled bounds and dropped ones keep pixel bounds, so the
            // reference is scaled by k only for kept tables.
            const double scale = t->id != 0 ? k : 1.0;
            EXPECT_NEAR(t->xMin, expect[i].xMin * scale, 1e-9) << round << " table " << i;
            EXPECT_NEAR(t->yMax, expect[i].yMax * scale, 1e-9) << round << " table " << i;
            if (t->id == 0) {
                EXPECT_TRUE(t->cells.empty());
            } else {
                removed += 1;
            }
        }
        // Building never adds rules, and if every table was dropped, none may be removed.
        EXPECT_LE(store.lines().size(), before);
        if (removed == 0) {
            EXPECT_EQ(store.lines().size(), before);
        }
        for (const line_item &l : store.lines()) EXPECT_EQ(l.id, 0);
    }
}

TEST(robustness, rules_chained_within_the_row_tolerance_sort_safely) {
    // Rows 3 px apart chain across the whole page: no strict order exists
    // for the tolerant comparison, the sort must still finish in bounds.
    pdf_uline_processor store(1);
    // 2000 rows stepping 3 px from y 100 to 6097, with varied left ends, plus 50 full-height
    // columns; the only requirement is that building ends with at least one table slot.
    for (int i = 0; i < 2000; ++i) store.set_line(100 + (i * 37) % 400, 600, 100 + 3 * i, 100 + 3 * i, 0, 0, 0);
    for (int i = 0; i < 50; ++i) store.set_line(100 + 10 * i, 100 + 10 * i, 100, 6100, 0, 0, 0);
    store.tableBuilding();
    EXPECT_GE(store.table_count(), 1u);
}

TEST(robustness, degenerate_rules) {
    pdf_uline_processor store(1);
    // 100 zero-size rules at one point, rules spanning plus or minus 1e9, and one far out at 1e8;
    // building must still end with a slot, and flush must then empty the store.
    for (int i = 0; i < 100; ++i) store.set_line(50, 50, 50, 50, 0, 0, 0);
    store.set_line(-1e9, 1e9, 10, 10, 0, 0, 0);
    store.set_line(20, 20, -1e9, 1e9, 0, 0, 0);
    store.set_line(1e8, 1e8 + 100, 1e8, 1e8, 0, 0, 0);
    store.tableBuilding();
    EXPECT_GE(store.table_count(), 1u);
    store.flush();
    EXPECT_TRUE(store.lines().empty());
}

// 600 bounds each way make 599 x 599 cells over 0..5990 px; the table is expected to be dropped,
// so all 600 + 600 = 1200 of its rules stay in the store.
TEST(robustness, grids_beyond_any_page_are_dropped) {
    pdf_uline_processor store(1);
    std::vector<double> many;
    for (int i = 0; i < 600; ++i) many.push_back(10.0 * i);
    feed(store, grid(many, many, 0, 5990, 0, 5990));   // 599 x 599 cells
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 1u);
    EXPECT_EQ(store.table(1)->id, 0);
    EXPECT_TRUE(store.table(1)->cells.empty());
    EXPECT_EQ(store.lines().size(), 1200u);
}

}  // namespace
