// Merged ranges never hide a cell's text and never share a place: the
// placement rules case by case, and pages whose cells met under ranges,
// read back with xlrd (whose reading reports any range at fault).
#include "SheetPlacement.h"

#include "sheet_test_util.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using sheettest::Converted;
using textlayer::SheetPlacement;

// One call on the placement: a merged range (rows r0..r1, columns c0..c1),
// a label or a number (the text read as one) at (r0, c0).
struct Op {
    char kind;   // 'm' merge, 'l' label, 'n' number
    int r0, c0, r1 = 0, c1 = 0;
    std::string text = "";
};

Op merge(int r0, int c0, int r1, int c1) { return {'m', r0, c0, r1, c1}; }
Op label(int r, int c, const std::string &text) { return {'l', r, c, 0, 0, text}; }
Op number(int r, int c, const std::string &text) { return {'n', r, c, 0, 0, text}; }

// A merged range, rows and columns inclusive.
using Range = std::array<int, 4>;   // r0, c0, r1, c1

struct PlacementCase {
    const char *name;
    std::vector<Op> ops;
    std::vector<Range> ranges;      // the sheet's ranges afterwards, in order
    std::vector<Op> cells = {};     // labels and numbers expected afterwards
};

std::ostream &operator<<(std::ostream &os, const PlacementCase &c) { return os << c.name; }

std::vector<PlacementCase> placementCases() {
    return {
        {"ranges_apart_stay_as_they_are",
         {merge(0, 0, 0, 1), label(0, 0, "a"), merge(0, 2, 1, 3), label(0, 2, "b")},
         {{0, 0, 0, 1}, {0, 2, 1, 3}}},
        {"text_inside_a_range_ends_it_before_the_text",
         {merge(0, 0, 0, 2), label(0, 0, "a"), number(0, 2, "5")},
         {{0, 0, 0, 1}},
         {label(0, 0, "a"), number(0, 2, "5")}},
        {"range_left_with_one_place_is_removed",
         {merge(0, 0, 0, 1), label(0, 0, "a"), merge(1, 0, 1, 1), number(0, 1, "373250")},
         {{1, 0, 1, 1}},
         {number(0, 1, "373250")}},
        {"text_below_a_joined_range_in_its_first_column_ends_its_rows",
         {merge(0, 0, 2, 1), label(0, 0, "a"), label(2, 0, "b")},
         {{0, 0, 1, 1}}},
        {"text_inside_a_joined_range_ends_its_columns",
         {merge(0, 0, 2, 2), label(0, 0, "a"), label(1, 1, "b")},
         {{0, 0, 2, 0}}},
        {"range_starting_inside_an_earlier_range_takes_its_place",
         {merge(0, 0, 0, 2), label(0, 0, "a"), merge(0, 2, 0, 3), label(0, 2, "b")},
         {{0, 0, 0, 1}, {0, 2, 0, 3}}},
        {"range_reaching_over_an_earlier_range_ends_before_it",
         {merge(0, 2, 0, 3), label(0, 2, "b"), merge(0, 0, 0, 3), label(0, 0, "a")},
         {{0, 2, 0, 3}, {0, 0, 0, 1}}},
        {"range_reaching_down_over_an_earlier_range_ends_above_it",
         {merge(2, 0, 2, 1), label(2, 0, "b"), merge(0, 0, 3, 0), label(0, 0, "a")},
         {{2, 0, 2, 1}, {0, 0, 1, 0}}},
        {"range_reaching_over_text_ends_before_it",
         {label(0, 2, "b"), label(1, 1, "c"), merge(0, 0, 1, 3), label(0, 0, "a")},
         {{0, 0, 1, 0}}},
        {"range_at_an_earlier_first_place_is_not_made",
         {merge(0, 0, 0, 1), label(0, 0, "a"), merge(0, 0, 0, 3), label(0, 0, "b")},
         {{0, 0, 0, 1}},
         {label(0, 0, "a b")}},
        // Empty labels (the bordered fillers of a table cell) claim nothing.
        {"empty_labels_leave_ranges_alone",
         {label(0, 1, ""), merge(0, 0, 0, 2), label(0, 0, "a"), label(0, 1, ""), label(0, 2, "")},
         {{0, 0, 0, 2}}},
    };
}

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsRangesApartFromTextAndFromEachOther) {
    const PlacementCase &k = GetParam();
    xls_workbook workbook;
    xls_worksheet *sheet = workbook.add_sheet("Page_1");
    SheetPlacement place(sheet);
    for (const Op &op : k.ops) {
        if (op.kind == 'm')
            place.merge(op.r0, op.r1, op.c0, op.c1);
        else if (op.kind == 'l')
            place.label(op.r0, op.c0, op.text);
        else
            place.number(op.r0, op.c0, std::stod(op.text), op.text);
    }
    std::vector<Range> ranges;
    for (const xls_merged_range &m : sheet->merges())
        ranges.push_back({m.first_row, m.first_column, m.last_row, m.last_column});
    EXPECT_EQ(ranges, k.ranges);
    for (const Op &want : k.cells) {
        const xls_cell *cell = sheet->cell_at(want.r0, want.c0);
        if (want.kind == 'n') {
            const auto *n = dynamic_cast<const xls_number_cell *>(cell);
            ASSERT_NE(n, nullptr) << want.text;
            EXPECT_EQ(n->value(), std::stod(want.text));
        } else {
            EXPECT_EQ(sheettest::labelAt(sheet, want.r0, want.c0), want.text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, Placement, testing::ValuesIn(placementCases()),
                         [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

std::string show(const Converted &c) { return c.ok ? c.sheet().dump() : c.complaint; }

// The cell values of the sheet, in row order.
std::vector<std::string> values(const Converted &c) {
    std::vector<std::string> out;
    for (const auto &cell : c.sheet()["cells"])
        if (cell["type"] == "text" && cell["value"] != "") out.push_back(cell["value"]);
    return out;
}

// Seven words whose extents overlap, four of them on two lines of one row:
// the second line begins in the last column the first one reaches.
TEST(MergedRanges, LinesOverlappingInARowKeepTheirOwnRanges) {
    const struct {
        double x, y;
        const char *text;
    } words[] = {{501, 59, "w1961"}, {479, 57, "w2386"}, {449, 58, "w2527"}, {463, 586, "w2568"},
                 {479, 18, "w2570"}, {449, 518, "w2973"}, {473, 55, "w2987"}};
    std::string content = "BT /F1 7 Tf\n";
    for (const auto &w : words) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "1 0 0 1 %g %g Tm (%s) Tj\n", w.x, w.y, w.text);
        content += buf;
    }
    const Converted c = sheettest::convert(sheettest::pagePdf(content + "ET\n"));
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(values(c), (std::vector<std::string>{"w2568", "w2973", "w2527 w2987", "w2386 w1961", "w2570"}));
    EXPECT_EQ(c.cell(2, 2)["value"], "w2386 w1961") << show(c);
    EXPECT_TRUE(c.merged(2, 0, 1)) << show(c);
    EXPECT_TRUE(c.merged(2, 2, 3)) << show(c);
}

// A title and five amounts in one text row over seven thin bars: rule
// fragments of a form, none of them across the amounts' box. `above` adds
// content drawn first, in the bars' coordinates (tenths of a point).
Converted amountsOverBars(const std::string &above = "") {
    std::string content = "q 0.1 0 0 0.1 0 0 cm\n" + above +
                          "1920.6 6183.6 9.59766 120 re f\n"
                          "2455.2 6183.6 9.60156 120 re f\n"
                          "715.801 6178.8 1204.8 4.80078 re f\n"
                          "1923 6061.2 4.80078 112.199 re f\n"
                          "2457.6 6061.2 4.79688 112.199 re f\n"
                          "1923 6056.4 3145.2 4.79688 re f\n"
                          "1923 5943.6 4.80078 112.797 re f\n"
                          "Q\n";
    content += sheettest::textAt(189.06, 691.668, "Sample Non-Profit Indirect Cost Rate Proposal", 10.02);
    content += "BT /F1 7.98 Tf 71.5801 607.92 Td [(     1,314,000 )-7.01216( )-262.993(  )-6789.74(     373,250 )"
               "-473.994(        940,750 )-578.987(     141,000 )-7.00604( )-188(        799,750 )-7( )] TJ ET\n";
    return sheettest::convert(sheettest::pagePdf(content), true);
}

// The fragments make no table: each amount keeps a cell of its own.
TEST(MergedRanges, AmountsOverRuleFragmentsKeepTheirOwnCells) {
    const Converted c = amountsOverBars();
    ASSERT_TRUE(c.ok) << c.complaint;
    const char *amounts[] = {"1,314,000", "373,250", "940,750", "141,000", "799,750"};
    for (int col = 0; col < 5; ++col) EXPECT_EQ(c.cell(1, col)["value"], amounts[col]) << show(c);
    for (const auto &m : c.sheet()["merged"]) EXPECT_FALSE(m[0] <= 1 && 1 < m[1]) << "a range over the amounts: " << show(c);
}

// Under a rule across their box the bars are a table, whose first cell is
// joined over two rows and reaches into the grid column of the second: the
// second amount keeps a cell of its own beside it.
TEST(MergedRanges, AmountBesideACellJoinedOverRowsKeepsItsCell) {
    const Converted c = amountsOverBars("715.801 6298.8 4352.4 4.8 re f\n");
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.cell(1, 0)["value"], "1,314,000") << show(c);
    EXPECT_EQ(c.cell(1, 1)["value"], "373,250") << show(c);
    bool joinedOverRows = false;
    for (const auto &m : c.sheet()["merged"])
        joinedOverRows = joinedOverRows || (m[0] == 1 && m[1] == 3 && m[2] == 0 && m[3] == 1);
    EXPECT_TRUE(joinedOverRows) << "the first cell keeps its two rows: " << show(c);
}

}  // namespace
