// Runs of lines written as worksheet rows (TextPage::dumpLines), on lines
// made by hand.
#include "ColumnGrid.h"
#include "TextLine.h"
#include "TextPage.h"
#include "TextWord.h"

#include "sheet_test_util.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using textlayer::ColumnGrid;
using textlayer::TextLine;
using textlayer::TextPage;
using textlayer::TextWord;

class DumpLines : public testing::Test {
protected:
    DumpLines() : sheet(workbook.add_sheet("Page_1")) {
        // Columns 0: 10..100, 1: 100..200, 2: 200..300.
        grid.edges = {10, 100, 200, 300};
        grid.columnCount = 3;
    }

    // A one-word line of 10-point text from x0 on baseline `base`.
    TextLine *line(const std::string &text, double x0, double base, double charWidth = 5) {
        return wordsLine({std::u32string(text.begin(), text.end())}, x0, base, charWidth);
    }
    // A line of words from x0, one character width apart.
    TextLine *wordsLine(const std::vector<std::u32string> &words, double x0, double base,
                        double charWidth = 5) {
        auto l = std::make_unique<TextLine>(nullptr, 0, base);
        for (const std::u32string &text : words) {
            const double x1 = x0 + charWidth * text.size();
            l->addWord(new TextWord(0, x0, x1, base - 9.5, base + 3.5, base, 10, text));
            x0 = x1 + charWidth;
        }
        l->coalesce();
        lines.push_back(std::move(l));
        return lines.back().get();
    }

    int dump(std::vector<TextLine *> batch, double xMin = 10, double xMax = 95) {
        return page.dumpLines(sheet, &grid, 0, xMin, xMax, batch.data(), static_cast<int>(batch.size()));
    }

    std::string labelAt(int row, int col) const { return sheettest::labelAt(sheet, row, col); }

    xls_workbook workbook;
    xls_worksheet *sheet;
    ColumnGrid grid;
    TextPage page;
    std::vector<std::unique_ptr<TextLine>> lines;
};

TEST_F(DumpLines, OneLineNumberIsANumber) {
    EXPECT_EQ(dump({line("42", 12, 100)}), 1);
    const auto *n = dynamic_cast<const xls_number_cell *>(sheet->cell_at(0, 0));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value(), 42);
}

TEST_F(DumpLines, LinesOnOneVisualLineShareACell) {
    EXPECT_EQ(dump({line("Total", 12, 100), line("42", 50, 100.05)}), 1);
    EXPECT_EQ(labelAt(0, 0), "Total 42");
}

// A cell's text starts and ends where its characters do: a character
// without a spelling in cell text leaves no blank behind or in front, and a
// line of such characters only leaves an empty cell.
TEST_F(DumpLines, CellTextStartsAndEndsWithNoBlank) {
    EXPECT_EQ(dump({wordsLine({U"Net", U"\u4E2D"}, 12, 100), wordsLine({U"\u4E2D"}, 12, 124),
                    wordsLine({U"a", U"b"}, 12, 148), wordsLine({U"\u05D0", U"habibi"}, 12, 172),
                    wordsLine({U"\u05D0", U"42"}, 12, 196)}),
              5);
    EXPECT_EQ(labelAt(0, 0), "Net");
    EXPECT_EQ(labelAt(1, 0), "");
    EXPECT_EQ(labelAt(2, 0), "a b");
    EXPECT_EQ(labelAt(3, 0), "habibi");
    EXPECT_EQ(labelAt(4, 0), "42");  // it lost a character: text, not a number
}

// A number alone in its column widens the column to hold its text at the
// cell's font size (10 points: a character a digit, and one of margin); a
// number merged over columns, text, and a column wide enough already keep
// their widths.
TEST_F(DumpLines, NumberInItsOwnColumnWidensIt) {
    // Columns 0: 10..20, 1: 20..30, 2: 30..40, 3: 40..300.
    grid.edges = {10, 20, 30, 40, 300};
    grid.columnCount = 4;
    for (int col = 0; col < 3; ++col) sheet->set_column_width(col, 3);
    sheet->set_column_width(3, 20);
    const struct {
        const char *text;
        double xMin, xMax;  // of the run's group
    } rows[] = {{"391", 10, 16}, {"1234567", 20, 27}, {"12345", 30, 100}, {"Total", 30, 38}, {"7654321", 40, 47}};
    int row = 0;
    for (const auto &r : rows) {
        TextLine *l = line(r.text, r.xMin, 100 + 12 * row, 1);
        EXPECT_EQ(page.dumpLines(sheet, &grid, row++, r.xMin, r.xMax, &l, 1), 1);
    }
    EXPECT_EQ(sheet->column_width(0), 4);   // "391": 3 + 1
    EXPECT_EQ(sheet->column_width(1), 8);   // "1234567": 7 + 1
    EXPECT_EQ(sheet->column_width(2), 3);   // "12345" merged over 2 and 3, "Total" text
    EXPECT_EQ(sheet->column_width(3), 20);
    EXPECT_NE(dynamic_cast<const xls_number_cell *>(sheet->cell_at(2, 2)), nullptr);
}

// A figure the number test keeps text widens its column as a number does,
// so that the next cell never cuts it; other text leaves the width alone.
TEST_F(DumpLines, FigureThatStaysTextWidensItsColumn) {
    const char *texts[] = {"1,360", "12.5 %", "(1,234)", "$5.00", "-007", "n/a", "1ab"};
    const int widths[] = {6, 7, 8, 6, 5, 3, 3};
    const int n = static_cast<int>(std::size(texts));
    grid.edges.clear();
    for (int col = 0; col <= n; ++col) grid.edges.push_back(10.0 * (col + 1));
    grid.columnCount = n;
    for (int col = 0; col < n; ++col) {
        sheet->set_column_width(col, 3);
        TextLine *l = line(texts[col], 10.0 * (col + 1), 100 + 12 * col, 1);
        EXPECT_EQ(page.dumpLines(sheet, &grid, col, 10.0 * (col + 1), 10.0 * (col + 1) + 5, &l, 1), 1);
    }
    for (int col = 0; col < n; ++col) {
        EXPECT_EQ(labelAt(col, col), texts[col]);
        EXPECT_EQ(sheet->column_width(col), widths[col]) << texts[col];
    }
}

TEST_F(DumpLines, EachVisualLineIsARowAndDotsAreSkipped) {
    TextLine *dot = line(".", 12, 112, 0.2);
    EXPECT_EQ(dump({line("first", 12, 100), dot, line("second", 12, 124)}), 2);
    EXPECT_EQ(labelAt(0, 0), "first");
    EXPECT_EQ(labelAt(1, 0), "second");
    EXPECT_EQ(sheet->cell_count(), 2u);
}

TEST_F(DumpLines, EveryRowIsMergedOverTheGroupsColumns) {
    EXPECT_EQ(dump({line("wide", 12, 100), line("wider", 12, 120)}, 10, 250), 2);
    const auto &m = sheet->merges();
    ASSERT_EQ(m.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(m[r].first_row, r);
        EXPECT_EQ(m[r].last_row, r);
        EXPECT_EQ(m[r].first_column, 0);
        EXPECT_EQ(m[r].last_column, 2);
    }
}

TEST_F(DumpLines, NoLinesNoRows) {
    EXPECT_EQ(dump({}), 0);
    EXPECT_EQ(sheet->cell_count(), 0u);
}

// A run of more than 1024 characters is reported and written all the same
// (the label keeps its first 252 characters and "...").
TEST_F(DumpLines, LongRunIsReported) {
    for (const size_t n : {1024u, 1025u}) {
        SCOPED_TRACE(n);
        testing::internal::CaptureStdout();
        const int rows = dump({line(std::string(n, 'x'), 12, 100, 0.05)});
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(printed, n > 1024 ? "error in TextPage::dumpLines(...)\n" : "");
        EXPECT_EQ(labelAt(0, 0), std::string(252, 'x') + "...");
    }
}

// A grid of 300 columns 10 points wide: a row merged past the sheet's last
// column leaves that column to the text of the columns beyond it, which is
// moved there, so no text lies under the merged range.
TEST_F(DumpLines, RowPastTheLastColumnLeavesItToTheTextMovedThere) {
    grid.edges.clear();
    for (int e = 0; e <= 300; ++e) grid.edges.push_back(10.0 * e);
    grid.columnCount = 300;
    EXPECT_EQ(dump({line("wide", 2500, 100)}, 2500, 3000), 1);
    EXPECT_EQ(dump({line("beyond", 3050, 100)}, 3050, 3100), 1);
    // Row 1: a range that ends in the last column itself.
    for (TextLine *l : {line("to the last", 2500, 100), line("moved", 2600, 100)})
        EXPECT_EQ(page.dumpLines(sheet, &grid, 1, l->xMin, l->xMax, &l, 1), 1);
    EXPECT_EQ(labelAt(0, 250), "wide");
    EXPECT_EQ(labelAt(0, 255), "beyond");
    EXPECT_EQ(labelAt(1, 250), "to the last");
    EXPECT_EQ(labelAt(1, 255), "moved");
    for (const xls_merged_range &m : sheet->merges())
        EXPECT_LT(m.last_column, 255) << m.first_column << ".." << m.last_column;
}

// Rows beyond the sheet's last one are moved onto it; no merged range there
// covers their text.
TEST_F(DumpLines, LastRowTakesTheRowsBeyondUnmerged) {
    TextLine *wide = line("wide", 12, 100), *below = line("below", 110, 100);
    EXPECT_EQ(page.dumpLines(sheet, &grid, 16383, 10, 250, &wide, 1), 1);
    EXPECT_EQ(page.dumpLines(sheet, &grid, 16384, 110, 250, &below, 1), 1);
    EXPECT_EQ(labelAt(16383, 0), "wide");
    EXPECT_EQ(labelAt(16383, 1), "below");
    EXPECT_TRUE(sheet->merges().empty());
}

}  // namespace
