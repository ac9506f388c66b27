// Ruled tables as real documents draw them (spanning cells, totals rows,
// two-level headers, double rules, white separators, columns of numbers),
// through the raster pass, table recognition, the text pass and the
// worksheet writer, read back with xlrd.
#include "sheet_test_util.h"

#include "CellNumber.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using sheettest::Converted;

// Raster pixels of the 150-dpi pass, y downward from the top of a Letter
// page: user units under "0.48 0 0 0.48 0 0 cm" (device y = 1650 - y).
constexpr double pageHeightPx = 1650;
constexpr double pointsPerPx = 0.48;

// One piece of a bound, drawn or not: row bound `bound` over column
// `cell`, or column bound `bound` beside row `cell`.
struct Piece {
    bool row;
    int bound, cell;
    bool operator==(const Piece &o) const { return row == o.row && bound == o.bound && cell == o.cell; }
};

// Text whose left end and baseline are given in pixels.
struct Word {
    double x, base;
    std::string text;
};

// A ruled table drawn piece by piece (one hairline per cell side, as many
// generators draw them), with text.
struct Table {
    std::vector<double> xs, ys;      // column and row bounds, pixels
    std::vector<Piece> missing;      // inner pieces not drawn
    std::vector<Piece> white;        // pieces drawn in white
    std::vector<int> doubled;        // row bounds drawn twice, 4 px apart
    std::vector<Word> words;
    std::string background;          // painted first (fills), pixel units

    // Text in cell (row, col): 8 px in from the left, 12 px above the bottom.
    void at(int row, int col, const std::string &text) {
        words.push_back({xs[static_cast<size_t>(col)] + 8, ys[static_cast<size_t>(row) + 1] - 12, text});
    }

    std::string content() const {
        std::string s = "q 0.48 0 0 0.48 0 0 cm\n" + background + "0 w\n";
        char buf[160];
        auto line = [&](double x0, double y0, double x1, double y1, bool isWhite) {
            std::snprintf(buf, sizeof buf, "%s %.2f %.2f m %.2f %.2f l S\n", isWhite ? "1 G" : "0 G", x0 + 0.5,
                          pageHeightPx - y0 - 0.5, x1 + 0.5, pageHeightPx - y1 - 0.5);
            s += buf;
        };
        auto has = [](const std::vector<Piece> &v, const Piece &p) {
            for (const Piece &q : v)
                if (q == p) return true;
            return false;
        };
        const int nr = static_cast<int>(ys.size()) - 1, nc = static_cast<int>(xs.size()) - 1;
        for (int i = 0; i <= nr; ++i) {
            for (int j = 0; j < nc; ++j) {
                const Piece p{true, i, j};
                if (has(missing, p)) continue;
                line(xs[j], ys[i], xs[j + 1], ys[i], has(white, p));
                for (int d : doubled)
                    if (d == i) line(xs[j], ys[i] + 4, xs[j + 1], ys[i] + 4, has(white, p));
            }
        }
        for (int j = 0; j <= nc; ++j)
            for (int i = 0; i < nr; ++i) {
                const Piece p{false, j, i};
                if (!has(missing, p)) line(xs[j], ys[i], xs[j], ys[i + 1], has(white, p));
            }
        s += "Q\n";
        for (const Word &w : words) s += sheettest::textAt(w.x * pointsPerPx, (pageHeightPx - w.base) * pointsPerPx, w.text, 10);
        return s;
    }
};

// A cell the sheet must hold: a number where the text reads as one.
struct Cell {
    int row, col;
    std::string text;
};

// A merged range, rows and columns inclusive.
struct Merge {
    int r0, r1, c0, c1;
    std::array<int, 4> key() const { return {r0, r1, c0, c1}; }
    bool operator<(const Merge &o) const { return key() < o.key(); }
    bool operator==(const Merge &o) const { return key() == o.key(); }
};

struct RuledCase {
    const char *name = "";
    Table table;
    std::vector<Cell> cells;        // the text cells, each with four thin borders in a table
    std::vector<Merge> merged;      // every merged range of the sheet
    bool bordered = true;           // false: laid out as text, no borders anywhere
};

std::ostream &operator<<(std::ostream &os, const RuledCase &c) { return os << c.name; }

std::vector<double> evenly(double from, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(from + step * i);
    return v;
}

RuledCase ruled(const char *name, std::vector<double> xs, std::vector<double> ys, std::vector<Merge> merged = {}) {
    RuledCase c;
    c.name = name;
    c.table.xs = std::move(xs);
    c.table.ys = std::move(ys);
    c.merged = std::move(merged);
    return c;
}

RuledCase fullGrid() {
    RuledCase c = ruled("full_grid_every_cell_apart", evenly(150, 240, 4), evenly(200, 40, 4));
    const char *text[3][3] = {{"Item", "Quantity", "Price"}, {"Apples", "12", "3.50"}, {"Pears", "7", "2.25"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            c.table.at(r, col, text[r][col]);
            c.cells.push_back({r, col, text[r][col]});
        }
    return c;
}

// Item, Description, Quantity, Price; the column rule between the first two
// stops above "Total", which spans them.
RuledCase totalsRow() {
    RuledCase c = ruled("totals_row_spanning_two_columns", evenly(150, 240, 5), evenly(200, 40, 5), {{3, 3, 0, 1}});
    c.table.missing = {{false, 1, 3}};
    const char *text[3][4] = {{"Item", "Description", "Quantity", "Price"}, {"A1", "Apples", "12", "3.50"},
                              {"B2", "Pears", "7", "2.25"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) {
            c.table.at(r, col, text[r][col]);
            c.cells.push_back({r, col, text[r][col]});
        }
    c.table.words.push_back({330, 348, "Total of the order"});
    c.table.at(3, 2, "19");
    c.table.at(3, 3, "5.75");
    c.cells.insert(c.cells.end(), {{3, 0, "Total of the order"}, {3, 2, "19"}, {3, 3, "5.75"}});
    return c;
}

// A region over two header rows; each year over its two half-years (the
// rule under the years covers four fifths of the width).
RuledCase twoLevelHeader() {
    RuledCase c = ruled("two_level_header_with_column_spans", evenly(150, 200, 6), evenly(200, 40, 5),
                        {{0, 1, 0, 0}, {0, 0, 1, 2}, {0, 0, 3, 4}});
    c.table.missing = {{true, 1, 0}, {false, 2, 0}, {false, 4, 0}};
    c.table.words = {{158, 252, "Region"}, {520, 228, "2023"}, {920, 228, "2024"}};
    c.cells = {{0, 0, "Region"}, {0, 1, "2023"}, {0, 3, "2024"}};
    const char *body[3][5] = {{"", "H1", "H2", "H1", "H2"}, {"North", "10", "20", "30", "40"}, {"South", "5", "6", "7", "8"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 5; ++col)
            if (*body[r][col]) {
                c.table.at(r + 1, col, body[r][col]);
                c.cells.push_back({r + 1, col, body[r][col]});
            }
    return c;
}

// Region, then each year over its two half-years, three rows of amounts;
// `firstRow` is the table row of the years. The rules between half-years
// start under the years.
void yearsOverHalves(RuledCase &c, int firstRow) {
    Table &t = c.table;
    const double yearsBase = t.ys[static_cast<size_t>(firstRow) + 1] - 12;
    t.missing.insert(t.missing.end(), {{true, firstRow + 1, 0}, {false, 2, firstRow}, {false, 4, firstRow}});
    t.words.insert(t.words.end(), {{158, yearsBase + 40, "Region"}, {358, yearsBase, "2023"}, {758, yearsBase, "2024"}});
    c.cells.insert(c.cells.end(), {{firstRow, 0, "Region"}, {firstRow, 1, "2023"}, {firstRow, 3, "2024"}});
    c.merged.insert(c.merged.end(), {{firstRow, firstRow + 1, 0, 0}, {firstRow, firstRow, 1, 2}, {firstRow, firstRow, 3, 4}});
    const char *body[4][5] = {{"", "T1", "T2", "T1", "T2"},
                              {"North", "1204.5", "1310.25", "1388", "1402.75"},
                              {"South", "980", "1012.5", "1100.25", "1175"},
                              {"East", "640.5", "702", "733.75", "790"}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 5; ++col)
            if (*body[r][col]) {
                t.at(firstRow + 1 + r, col, body[r][col]);
                c.cells.push_back({firstRow + 1 + r, col, body[r][col]});
            }
}

// The half-years' rules run from under the years down to a totals row in
// which each year's total spans its two half-years: they reach neither the
// table's top nor its bottom.
RuledCase spansAtBothEnds() {
    RuledCase c = ruled("header_and_totals_spans_at_both_ends", evenly(150, 200, 6), evenly(200, 40, 7));
    yearsOverHalves(c, 0);
    c.table.missing.insert(c.table.missing.end(), {{false, 2, 5}, {false, 4, 5}});
    c.table.at(5, 0, "Total");
    c.table.at(5, 1, "2825");
    c.table.at(5, 3, "3222");
    c.cells.insert(c.cells.end(), {{5, 0, "Total"}, {5, 1, "2825"}, {5, 3, "3222"}});
    c.merged.insert(c.merged.end(), {{5, 5, 1, 2}, {5, 5, 3, 4}});
    return c;
}

// A caption row and a source note row across the whole table inside its
// box, the years' header between them: no inner column rule reaches the
// table's top or bottom.
RuledCase captionAndNote() {
    RuledCase c = ruled("caption_and_note_rows_across_the_box", evenly(150, 200, 6), evenly(200, 40, 8),
                        {{0, 0, 0, 4}, {6, 6, 0, 4}});
    for (int j = 1; j < 5; ++j) c.table.missing.insert(c.table.missing.end(), {{false, j, 0}, {false, j, 6}});
    c.table.at(0, 0, "Table 3. Sales by region and half-year");
    c.table.at(6, 0, "Source: regional offices");
    c.cells = {{0, 0, "Table 3. Sales by region and half-year"}, {6, 0, "Source: regional offices"}};
    yearsOverHalves(c, 1);
    return c;
}

// Group, City, Sales: each group label spans the two rows of its cities.
RuledCase groupLabels() {
    RuledCase c = ruled("row_spanning_group_labels", evenly(150, 240, 4), evenly(200, 40, 6), {{1, 2, 0, 0}, {3, 4, 0, 0}});
    c.table.missing = {{true, 2, 0}, {true, 4, 0}};
    const char *head[3] = {"Group", "City", "Sales"};
    for (int col = 0; col < 3; ++col) {
        c.table.at(0, col, head[col]);
        c.cells.push_back({0, col, head[col]});
    }
    c.table.words.insert(c.table.words.end(), {{158, 286, "North"}, {158, 366, "South"}});
    c.cells.insert(c.cells.end(), {{1, 0, "North"}, {3, 0, "South"}});
    const char *rows[4][2] = {{"Oslo", "120"}, {"Bergen", "80"}, {"Rome", "95"}, {"Naples", "60"}};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 2; ++col) {
            c.table.at(r + 1, col + 1, rows[r][col]);
            c.cells.push_back({r + 1, col + 1, rows[r][col]});
        }
    return c;
}

// A grey header band whose cells are parted by white rules; the quarters'
// heading spans two columns with no rule at all between them.
RuledCase whiteSeparators() {
    RuledCase c = ruled("spanning_header_with_white_separators", evenly(150, 220, 5), evenly(200, 40, 4), {{0, 0, 1, 2}});
    c.table.background = "0.8 g 150 1410 880 40 re f 0 g\n";
    c.table.white = {{false, 1, 0}, {false, 3, 0}};
    c.table.missing = {{false, 2, 0}};
    c.table.words = {{158, 228, "Name"}, {560, 228, "Quarters"}, {818, 228, "Notes"}};
    c.cells = {{0, 0, "Name"}, {0, 1, "Quarters"}, {0, 3, "Notes"}};
    const char *body[2][4] = {{"Ada", "1", "2", "ok"}, {"Bob", "3", "4", "late"}};
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 4; ++col) {
            c.table.at(r + 1, col, body[r][col]);
            c.cells.push_back({r + 1, col, body[r][col]});
        }
    return c;
}

// Every cell's rules drawn on their own, the header's bottom rule twice.
RuledCase doubleRule() {
    RuledCase c = fullGrid();
    c.name = "double_rule_per_cell";
    c.table.doubled = {1};
    return c;
}

// Day, Count, Rate: an outer box, the header's rule and the column rules
// only; thirty rows of numbers.
RuledCase numberColumns() {
    RuledCase c = ruled("column_ruled_number_table_of_30_rows", evenly(150, 240, 4), {200, 240, 1140});
    c.bordered = false;
    const char *head[3] = {"Day", "Count", "Rate"};
    for (int col = 0; col < 3; ++col) {
        c.table.at(0, col, head[col]);
        c.cells.push_back({0, col, head[col]});
    }
    for (int r = 0; r < 30; ++r) {
        const double base = 270 + 29 * r;
        char rate[16];
        std::snprintf(rate, sizeof rate, "%d.%02d", r % 7, (r * 13) % 100);
        const std::string texts[3] = {std::to_string(r + 1), std::to_string(100 + 17 * r), rate};
        for (int col = 0; col < 3; ++col) {
            c.table.words.push_back({150.0 + 240 * col + 8, base, texts[col]});
            c.cells.push_back({r + 1, col, texts[col]});
        }
    }
    return c;
}

std::vector<RuledCase> ruledCases() {
    return {fullGrid(),        totalsRow(),      twoLevelHeader(),  spansAtBothEnds(), captionAndNote(),
            groupLabels(),     whiteSeparators(), doubleRule(),     numberColumns()};
}

std::string show(const Converted &c) { return c.ok ? c.sheet().dump() : c.complaint; }

class RuledTables : public testing::TestWithParam<RuledCase> {};

TEST_P(RuledTables, CellsMergedRangesAndBorders) {
    const RuledCase &k = GetParam();
    const Converted c = sheettest::convert(sheettest::pagePdf(k.table.content()), true);
    ASSERT_TRUE(c.ok) << c.complaint;
    ASSERT_EQ(c.sheets, 1u);

    for (const Cell &want : k.cells) {
        const auto cell = c.cell(want.row, want.col);
        ASSERT_FALSE(cell.is_null()) << want.text << " at " << want.row << "," << want.col << ": " << show(c);
        double value = 0;
        if (textlayer::readCellNumber(want.text, value)) {
            EXPECT_EQ(cell["type"], "number") << want.text << ": " << cell.dump();
            EXPECT_DOUBLE_EQ(cell["value"].get<double>(), value) << want.text;
        } else {
            EXPECT_EQ(cell["type"], "text") << want.text;
            EXPECT_EQ(cell["value"], want.text) << cell.dump();
        }
    }

    std::set<Merge> merged, expected(k.merged.begin(), k.merged.end());
    for (const auto &m : c.sheet()["merged"])
        merged.insert({m[0].get<int>(), m[1].get<int>() - 1, m[2].get<int>(), m[3].get<int>() - 1});
    EXPECT_TRUE(merged == expected) << show(c);

    // Every cell of a table has four thin borders, the labels under a merged
    // range too (so the range shows its outer borders); text laid out as
    // text has none.
    std::size_t withText = 0;
    for (const auto &cell : c.sheet()["cells"]) {
        const auto border = c.xfOf(cell)["border"];
        for (const char *side : {"top", "bottom", "left", "right"})
            EXPECT_EQ(border[side], k.bordered ? 1 : 0) << side << " of " << cell.dump();
        if (!(cell["type"] == "text" && cell["value"] == "")) ++withText;
    }
    EXPECT_EQ(withText, k.cells.size()) << show(c);
    for (const Merge &m : k.merged)
        for (int r = m.r0; r <= m.r1; ++r)
            for (int col = m.c0; col <= m.c1; ++col)
                EXPECT_FALSE(c.cell(r, col).is_null()) << "no label at " << r << "," << col << " under a merged range";
}

INSTANTIATE_TEST_SUITE_P(Sheet, RuledTables, testing::ValuesIn(ruledCases()),
                         [](const testing::TestParamInfo<RuledCase> &info) { return std::string(info.param.name); });

}  // namespace
