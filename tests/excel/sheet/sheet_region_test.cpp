// Regions made by hand written with TextPage::dumpRegion: grid mode with its
// cell numbering, and line-run mode.
#include "ColumnGrid.h"
#include "TextColumnGroup.h"
#include "TextLine.h"
#include "TextPage.h"
#include "TextRegion.h"
#include "TextWord.h"

#include "sheet_test_util.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace textlayer;

class DumpRegion : public testing::Test {
protected:
    DumpRegion() : sheet(workbook.add_sheet("Page_1")) {}

    struct WordAt {
        std::string text;
        double x0, x1;
    };

    // A line of 10-point words on baseline `base`.
    TextLine *line(const std::vector<WordAt> &words, double base) {
        auto l = std::make_unique<TextLine>(nullptr, 0, base);
        for (const WordAt &w : words)
            l->addWord(new TextWord(0, w.x0, w.x1, base - 9.5, base + 3.5, base, 10,
                                    std::u32string(w.text.begin(), w.text.end())));
        l->coalesce();
        lines.push_back(std::move(l));
        return lines.back().get();
    }
    TextLine *line(const std::string &text, double x0, double x1, double base) {
        return line({{text, x0, x1}}, base);
    }

    // A group of the given lines, added to the region.
    void group(std::vector<TextLine *> groupLines) {
        auto g = std::make_unique<TextColumnGroup>(groupLines[0]);
        for (size_t i = 1; i < groupLines.size(); ++i) g->addLine(groupLines[i]);
        region.addGroup(std::move(g));
    }

    void setEdges(std::vector<double> edges) {
        grid.edges = std::move(edges);
        grid.columnCount = static_cast<int>(grid.edges.size()) - 1;
    }

    std::string labelAt(int row, int col) const { return sheettest::labelAt(sheet, row, col); }

    xls_workbook workbook;
    xls_worksheet *sheet;
    ColumnGrid grid;
    TextPage page;
    TextRegion region{0};
    std::vector<std::unique_ptr<TextLine>> lines;
};

// Two lines side by side: one row of two cells, each merged over its group's
// columns.
TEST_F(DumpRegion, SideBySideLinesMakeOneRow) {
    setEdges({10, 60, 110, 160, 210});
    group({line("left", 10, 100, 100)});
    group({line("right", 110, 200, 100)});
    ASSERT_NE(region.gridScore(), 0);
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 3), 1);
    EXPECT_EQ(labelAt(3, 0), "left");
    EXPECT_EQ(labelAt(3, 2), "right");
    const auto &m = sheet->merges();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].first_row, 3);
    EXPECT_EQ(m[0].first_column, 0);
    EXPECT_EQ(m[0].last_column, 1);
    EXPECT_EQ(m[1].first_column, 2);
    EXPECT_EQ(m[1].last_column, 3);
}

// A line less than half a font size below the previous one of its group
// continues its cell; a full line lower starts the next row.
TEST_F(DumpRegion, CloseLineContinuesTheCell) {
    setEdges({10, 110});
    group({line("a", 10, 100, 100), line("b", 10, 100, 104), line("c", 10, 100, 116)});
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 0), 2);
    EXPECT_EQ(labelAt(0, 0), "a  b");
    EXPECT_EQ(labelAt(1, 0), "c");
}

// Groups whose edges the grid merged into one column all begin in that
// column: their cells share a place, and each keeps its text there, in
// reading order, in either mode.
TEST_F(DumpRegion, CellsSharingAPlaceKeepTheirText) {
    setEdges({72, 213});
    struct Case {
        int groups, rows;
        bool lineRuns;
        const char *row1;  // what the second row's place holds
    };
    const Case cases[] = {
        {3, 3, false, "Name1  11 x"},  // the narrow middle group joins the first cell
        {2, 6, true, "Name1 11"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.groups);
        TextRegion r(0);
        for (int g = 0; g < k.groups; ++g) {
            std::unique_ptr<TextColumnGroup> col;
            for (int i = 0; i < k.rows; ++i) {
                const double base = 100 + 14 * i;
                TextLine *l = g == 0   ? line("Name" + std::to_string(i), 72, 92, base)
                              : g == 1 ? line(std::to_string(10 + i), 200, 204, base)
                                       : line("x", 209, 212, base);
                if (col)
                    col->addLine(l);
                else
                    col = std::make_unique<TextColumnGroup>(l);
            }
            r.addGroup(std::move(col));
        }
        ASSERT_EQ(r.gridScore() == 0, k.lineRuns);
        xls_worksheet *s = workbook.add_sheet("Page_" + std::to_string(k.groups));
        EXPECT_EQ(page.dumpRegion(s, &r, &grid, 0), k.rows);
        const auto *l = dynamic_cast<const xls_label_cell *>(s->cell_at(1, 0));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), k.row1);
        EXPECT_EQ(s->cell_count(), static_cast<size_t>(k.rows));
    }
}

// In a text grid only a one-word line is a number.
TEST_F(DumpRegion, SingleWordNumbersInAGrid) {
    setEdges({10, 110});
    group({line("12.50", 10, 100, 100), line({{"12", 10, 30}, {"kg", 40, 60}}, 120)});
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 0), 2);
    const auto *n = dynamic_cast<const xls_number_cell *>(sheet->cell_at(0, 0));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value(), 12.5);
    EXPECT_EQ(labelAt(1, 0), "12 kg");
}

// Two columns stepping down six rows are written as runs of lines: both
// start at the region's first row, and the region takes as many rows as its
// longer column.
TEST_F(DumpRegion, LineRunsStartTogether) {
    setEdges({10, 110, 210});
    std::vector<TextLine *> left, right;
    for (int i = 0; i < 6; ++i) left.push_back(line("left" + std::to_string(i), 10, 100, 100 + 14 * i));
    for (int i = 0; i < 7; ++i) right.push_back(line("right" + std::to_string(i), 110, 200, 100 + 14 * i));
    group(left);
    group(right);
    ASSERT_EQ(region.gridScore(), 0);
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 5), 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(labelAt(5 + i, 0), "left" + std::to_string(i));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(labelAt(5 + i, 1), "right" + std::to_string(i));
}

// The grid has no edge where the right column begins, so the left column's
// extent reaches into the right column's first worksheet column. Each
// column's rows stay in its own worksheet columns: the left one's merged
// ranges end before the right one begins, and no text lies under them.
TEST_F(DumpRegion, LineRunColumnsDoNotOverlap) {
    setEdges({10, 100, 190, 260});
    std::vector<TextLine *> left, right;
    for (int i = 0; i < 6; ++i) left.push_back(line("left" + std::to_string(i), 100, 195, 100 + 14 * i));
    for (int i = 0; i < 6; ++i) right.push_back(line("right" + std::to_string(i), 195, 255, 100 + 14 * i));
    group(left);
    group(right);
    ASSERT_EQ(region.gridScore(), 0);
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 0), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(labelAt(i, 1), "left" + std::to_string(i));
        EXPECT_EQ(labelAt(i, 2), "right" + std::to_string(i));
    }
    for (const xls_merged_range &m : sheet->merges())
        EXPECT_LT(m.last_column, 2) << "row " << m.first_row << ": " << m.first_column << ".." << m.last_column;
}

// A column holding a sub-region is written as runs of lines, the sub-region
// in between at its place down the column.
TEST_F(DumpRegion, SubRegionWrittenBetweenTheLines) {
    setEdges({10, 110, 210});
    auto g = std::make_unique<TextColumnGroup>(line("above", 10, 200, 100));
    g->addLine(line("still above", 10, 200, 114));
    g->addLine(line("below", 10, 200, 170));
    auto sub = std::make_unique<TextRegion>(0);
    for (double x0 : {10.0, 110.0}) {
        auto col = std::make_unique<TextColumnGroup>(line(x0 < 100 ? "s1" : "s2", x0, x0 + 90, 130));
        col->addLine(line(x0 < 100 ? "s3" : "s4", x0, x0 + 90, 144));
        sub->addGroup(std::move(col));
    }
    g->subRegions.push_back(std::move(sub));
    region.addGroup(std::move(g));
    ASSERT_EQ(region.gridScore(), 0);
    EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 0), 5);
    EXPECT_EQ(labelAt(0, 0), "above");
    EXPECT_EQ(labelAt(1, 0), "still above");
    EXPECT_EQ(labelAt(2, 0), "s1");
    EXPECT_EQ(labelAt(2, 1), "s2");
    EXPECT_EQ(labelAt(3, 0), "s3");
    EXPECT_EQ(labelAt(3, 1), "s4");
    EXPECT_EQ(labelAt(4, 0), "below");
}

// Groups without lines (a table's columns before any text, say) write
// nothing and take no rows, in either mode and as a table.
TEST_F(DumpRegion, EmptyRegionsWriteNothing) {
    setEdges({10, 110, 210});
    region.addGroup(std::make_unique<TextColumnGroup>(10, 100, 100, 200));
    region.addGroup(std::make_unique<TextColumnGroup>(110, 200, 100, 200));
    for (int ruleTwips : {0, 6}) {
        region.ruleTwips = ruleTwips;
        EXPECT_EQ(page.dumpRegion(sheet, &region, &grid, 0), 0);
    }
    TextRegion none(1);
    EXPECT_EQ(page.dumpRegion(sheet, &none, &grid, 0), 0);
    EXPECT_EQ(sheet->cell_count(), 0u);
    EXPECT_TRUE(sheet->merges().empty());
}

// Each reason for line runs, and what overrides it.
TEST_F(DumpRegion, GridScoreCases) {
    struct Case {
        const char *what;
        int groups, rows;
        int offsetLines;     // of the first group
        bool sparse;         // one-character lines in the last group
        bool goesUp;         // the first group's last line above the one before
        int ruleTwips, parentGroups;
        bool lineRuns;
    };
    const Case cases[] = {
        {"two columns stepping down five rows", 2, 5, 0, false, false, 0, 0, true},
        {"four rows are a grid", 2, 4, 0, false, false, 0, 0, false},
        {"three columns are a grid", 3, 6, 0, false, false, 0, 0, false},
        {"a sparse column makes a grid", 2, 6, 0, true, false, 0, 0, false},
        {"a column going up makes a grid", 2, 6, 0, false, true, 0, 0, false},
        {"16% offset lines, four groups", 4, 6, 1, false, false, 0, 0, true},
        {"15% offset lines are not many", 4, 20, 3, false, false, 0, 0, false},
        {"offset lines, five groups", 5, 6, 1, false, false, 0, 0, false},
        {"a table is always a grid", 2, 6, 1, false, false, 6, 0, false},
        {"so is a sub-region of two groups", 2, 6, 1, false, false, 0, 2, false},
        {"a sub-region of one group is not", 1, 6, 1, false, false, 0, 1, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TextRegion r(0);
        r.ruleTwips = k.ruleTwips;
        r.parentGroups = k.parentGroups;
        int total = 0;
        for (int g = 0; g < k.groups; ++g) {
            std::unique_ptr<TextColumnGroup> col;
            for (int i = 0; i < k.rows; ++i) {
                double base = 100 + 14 * i;
                if (k.goesUp && g == 0 && i == k.rows - 1) base = 100;
                const bool one = k.sparse && g == k.groups - 1;
                TextLine *l = line(one ? "x" : "cell" + std::to_string(i), 10 + 100 * g, 90 + 100 * g, base);
                if (col)
                    col->addLine(l);
                else
                    col = std::make_unique<TextColumnGroup>(l);
                ++total;
            }
            if (g == 0) col->offsetLines = k.offsetLines;
            r.addGroup(std::move(col));
        }
        EXPECT_EQ(r.gridScore(), k.lineRuns ? 0 : total);
    }
}

TEST_F(DumpRegion, GridScoreChoosesTheMode) {
    // Fewer than five rows in two groups: a grid, scored by its lines.
    setEdges({10, 110, 210});
    std::vector<TextLine *> left, right;
    for (int i = 0; i < 4; ++i) left.push_back(line("ll", 10, 100, 100 + 14 * i));
    for (int i = 0; i < 4; ++i) right.push_back(line("rr", 110, 200, 100 + 14 * i));
    group(left);
    group(right);
    EXPECT_EQ(region.gridScore(), 8);
    // As a sub-region of a region of two or more groups it stays a grid
    // whatever its shape.
    region.parentGroups = 2;
    for (int i = 4; i < 8; ++i) region.groups[0]->addLine(line("ll", 10, 100, 100 + 14 * i));
    for (int i = 4; i < 8; ++i) region.groups[1]->addLine(line("rr", 110, 200, 100 + 14 * i));
    EXPECT_EQ(region.gridScore(), 16);
    region.parentGroups = 0;
    EXPECT_EQ(region.gridScore(), 0);
}

}  // namespace
