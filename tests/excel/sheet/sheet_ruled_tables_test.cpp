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

// Age and Total twice side by side, as a census prints a long list in
// halves: the outer box and the rule between the halves, a rule under the
// header when `header`, and one after every `band` text rows when `band` is
// not 0. Each text row is a label and a figure apart at a column gap.
RuledCase ageHalves(const char *name, bool header, int band) {
    constexpr int rows = 15;
    constexpr double pitch = 29, top = 240;
    std::vector<double> ys = {200};
    if (header) ys.push_back(top);
    if (band > 0)
        for (int r = band; r < rows; r += band) ys.push_back(top + pitch * r);
    ys.push_back(top + pitch * rows);
    RuledCase c = ruled(name, {150, 650, 1150}, ys);
    c.bordered = false;
    const char *head[4] = {"Age", "Total", "Age", "Total"};
    for (int col = 0; col < 4; ++col) {
        c.table.words.push_back({158.0 + 250 * col, 228, head[col]});
        c.cells.push_back({0, col, head[col]});
    }
    for (int r = 0; r < rows; ++r) {
        const std::string texts[4] = {std::to_string(r) + " years", std::to_string(3100000 + 7919 * r),
                                      std::to_string(40 + r) + " years", std::to_string(2400000 + 6007 * r)};
        for (int col = 0; col < 4; ++col) {
            c.table.words.push_back({158.0 + 250 * col, top + 22 + pitch * r, texts[col]});
            c.cells.push_back({r + 1, col, texts[col]});
        }
    }
    return c;
}

// Continent, capital, currency and population of five countries: "Europe"
// spans the four European countries in the first row and "EUR" three of
// them in a middle row, so the rules between those countries stop at both;
// with `totals`, a last row in which "Total" spans them too.
RuledCase countries(const char *name, bool totals) {
    const int nr = totals ? 6 : 4;
    RuledCase c = ruled(name, evenly(150, 150, 7), evenly(200, 40, nr + 1));
    const char *text[5][6] = {{"Continent", "Asia", "Europe", "", "", ""},
                              {"Capital", "Jakarta", "Berlin", "Vienna", "Paris", "Vatican"},
                              {"Currency", "Rupia", "EUR", "", "", "-"},
                              {"Population", "273879750", "83190556", "8935112", "67413000", "453"},
                              {"Area", "1904569", "357588", "83879", "643801", "0.49"}};
    const int order[6] = {0, 1, 2, 3, 4, -1};
    for (int r = 0; r < nr; ++r) {
        const int k = totals ? order[r] : (r == 3 ? 3 : r);
        if (k < 0) {
            c.table.at(r, 0, "Total");
            c.table.at(r, 1, "1904569");
            c.table.at(r, 2, "1085268.49");
            c.cells.insert(c.cells.end(), {{r, 0, "Total"}, {r, 1, "1904569"}, {r, 2, "1085268.49"}});
            continue;
        }
        for (int col = 0; col < 6; ++col)
            if (*text[k][col]) {
                c.table.at(r, col, text[k][col]);
                c.cells.push_back({r, col, text[k][col]});
            }
    }
    for (int j = 3; j <= 5; ++j) c.table.missing.push_back({false, j, 0});
    for (int j = 3; j <= 4; ++j) c.table.missing.push_back({false, j, 2});
    c.merged = {{0, 0, 2, 5}, {2, 2, 2, 4}};
    if (totals) {
        for (int j = 3; j <= 5; ++j) c.table.missing.push_back({false, j, nr - 1});
        c.merged.push_back({nr - 1, nr - 1, 2, 5});
    }
    return c;
}

// A section row in the middle of a full grid: "Europe" spans the three
// value columns, whose rules stop above and below it.
RuledCase sectionRow() {
    RuledCase c = ruled("section_row_spanning_the_columns_in_the_middle", evenly(150, 200, 5), evenly(200, 40, 6),
                        {{2, 2, 1, 3}});
    const char *text[5][4] = {{"Country", "2022", "2023", "2024"},
                              {"Japan", "125.1", "124.5", "123.9"},
                              {"", "Europe", "", ""},
                              {"France", "67.9", "68.1", "68.3"},
                              {"Italy", "58.9", "58.8", "58.7"}};
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 4; ++col)
            if (*text[r][col]) {
                c.table.at(r, col, text[r][col]);
                c.cells.push_back({r, col, text[r][col]});
            }
    c.table.missing = {{false, 2, 2}, {false, 3, 2}};
    return c;
}

// Term and meaning in a full grid, the meaning wrapped over three lines of
// running words: one cell whose text is its lines joined.
RuledCase wrappedCell() {
    RuledCase c = ruled("wrapped_text_in_a_cell_stays_one_cell", {150, 450, 1050}, {200, 240, 360, 400});
    c.table.at(0, 0, "Term");
    c.table.at(0, 1, "Meaning");
    c.table.words.push_back({158, 268, "Ledger"});
    const char *lines[3] = {"a book in which the accounts", "of a business are kept, one", "page for each account"};
    for (int k = 0; k < 3; ++k) c.table.words.push_back({458, 268 + 29.0 * k, lines[k]});
    c.table.at(2, 0, "Journal");
    c.table.at(2, 1, "the daily record");
    c.cells = {{0, 0, "Term"},   {0, 1, "Meaning"}, {1, 0, "Ledger"},
               {1, 1, "a book in which the accounts  of a business are kept, one  page for each account"},
               {2, 0, "Journal"}, {2, 1, "the daily record"}};
    return c;
}

// Term and meaning, the meaning nine lines long, longer joined than a cell
// holds: the table is laid out row by row, no line cut.
RuledCase longCell() {
    RuledCase c = ruled("text_longer_than_a_cell_is_laid_out_row_by_row", {150, 450, 1050}, {200, 240, 520});
    c.bordered = false;
    c.table.at(0, 0, "Term");
    c.table.at(0, 1, "Meaning");
    c.cells = {{0, 0, "Term"}, {0, 1, "Meaning"}};
    c.table.words.push_back({158, 268, "Ledger"});
    c.cells.push_back({1, 0, "Ledger"});
    for (int k = 0; k < 9; ++k) {
        const std::string line = "line " + std::to_string(k + 1) + " of the running words kept";
        c.table.words.push_back({458, 268 + 29.0 * k, line});
        c.cells.push_back({1 + k, 1, line});
    }
    return c;
}

std::vector<RuledCase> ruledCases() {
    return {fullGrid(),        totalsRow(),      twoLevelHeader(),  spansAtBothEnds(), captionAndNote(),
            groupLabels(),     whiteSeparators(), doubleRule(),     numberColumns(),
            ageHalves("column_rules_and_header_rule_over_rows_of_labels_and_figures", true, 0),
            ageHalves("column_rules_only_over_rows_of_labels_and_figures", false, 0),
            ageHalves("rule_every_five_rows_of_labels_and_figures", true, 5),
            countries("spans_in_the_first_and_a_middle_row", false),
            countries("spans_in_the_first_a_middle_and_the_last_row", true),
            sectionRow(),      wrappedCell(),     longCell()};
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
