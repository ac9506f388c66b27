// The whole road on real PDF pages: the raster pass catching the rules,
// table recognition, the text pass, coalescing, regions and the column grid.
#include "layout_test_util.h"

#include "ColumnGrid.h"
#include "TextPage.h"
#include "pdf_writer.h"
#include "raster_harness.h"
#include "text_test_device.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace layouttest;

namespace {

// Text drawn with Helvetica 10 at (x, y) in PDF user space (y up).
std::string text(double x, double y, const std::string &s, double size = 10) {
    std::ostringstream o;
    // Td moves from the identity text matrix of a fresh BT, so (x, y) is where the baseline of s
    // begins, at the given size.
    o << "BT /F1 " << size << " Tf " << x << " " << y << " Td " << testsupport::pdf_literal(s) << " Tj ET\n";
    return o.str();
}

// A ruled grid drawn on the page (bounds in PDF user space).
struct Grid {
    // Rows are the y values of horizontal rules and cols the x values of vertical rules. content()
    // takes the first and last entry of each list as the grid's outer edges, so both lists must be
    // non-empty and given in order.
    std::vector<double> rows, cols;  // y up, x

    std::string content() const {
        std::ostringstream o;
        o << "0.5 w\n";
        // Each horizontal rule runs from the first to the last column and each vertical one from
        // the first to the last row. Rows {560, 580, 600, 620} with cols {100, 200, 300} give four
        // plus three rules: a grid of three rows of two cells.
        for (double y : rows) o << cols.front() << " " << y << " m " << cols.back() << " " << y << " l S\n";
        for (double x : cols) o << x << " " << rows.front() << " m " << x << " " << rows.back() << " l S\n";
        return o.str();
    }
};

// The rules that the raster pass of the page catches (in a store of its
// own, gone again afterwards).
std::vector<pdf_uline_processor::line_item> rasterRules(const std::string &content) {
    return rastertest::render(testsupport::single_page_pdf(content)).rules;
}

// Hands the rules to the page's store and recognises the tables, as at the
// start of the text pass.
void buildTables(pdf_uline_processor &store, const std::vector<pdf_uline_processor::line_item> &rules) {
    // Every rule goes in with its box and colour before tableBuilding runs once, so the table
    // search works on the whole set of rules.
    for (const auto &r : rules) store.set_line(r.xMin, r.xMax, r.yMin, r.yMax, r.r, r.g, r.b);
    store.tableBuilding();
}

// Runs the text pass and then the layout in the order they depend on each other: coalesced blocks
// first, then regions from those blocks, then the column grid from the regions.
struct Layout {
    TextPage page;
    std::unique_ptr<PageRegionsBuilding> regions;
    ColumnGrid grid;

    void run(const std::string &content) {
        // ASSERT_TRUE in a void helper returns only from run; the calling test records the failure
        // but then carries on.
        ASSERT_TRUE(texttest::runTextPassOnBytes(testsupport::single_page_pdf(content), 1, page));
        page.coalesce();
        // Built only here, after coalesce has settled page.blocks and page.nBlocks, which is why
        // it is held by unique_ptr rather than as a plain member.
        regions = std::make_unique<PageRegionsBuilding>(page.blocks.data(), page.nBlocks);
        grid.build(*regions);
    }
};

std::string lineText(const TextLine *l) { return texttest::ascii(l); }

std::vector<std::string> texts(const TextColumnGroup &g) {
    std::vector<std::string> out;
    for (const TextLine *l : g.lines) out.push_back(lineText(l));
    return out;
}

// Every line of rotation 0 or 2 of the page is in exactly one region.
void expectEveryLinePlaced(const Layout &lay) {
    // Multisets, so a line that is placed twice or not at all makes the two sides differ.
    std::multiset<const TextLine *> expected, placed;
    for (const TextBlock *b : lay.page.blocks)
        if (b->rot == 0 || b->rot == 2)
            for (const TextLine *l = b->lines; l; l = l->next) expected.insert(l);
    for (const auto &r : lay.regions->regions) {
        // The vertical region takes the rotated lines, which expected leaves out.
        if (r->id == TextRegion::verticalTextId) continue;
        std::vector<const TextLine *> v;
        collectLines(*r, v);
        placed.insert(v.begin(), v.end());
    }
    EXPECT_EQ(placed, expected);
}

TEST(LayoutOnPdf, TwoColumnPage) {
    std::string content;
    for (int i = 0; i < 6; ++i) {
        // Left text starts at x 72 and right text at x 330, with rows 14 points apart and the same
        // six baselines for both columns.
        content += text(72, 700 - 14 * i, "Left column line " + std::to_string(i));
        content += text(330, 700 - 14 * i, "Right side text " + std::to_string(i));
    }
    Layout lay;
    lay.run(content);
    ASSERT_EQ(lay.regions->nRegions(), 1);
    const TextRegion &r = *lay.regions->regions[0];
    ASSERT_EQ(r.nGroups(), 2);
    const auto left = texts(*r.groups[0]), right = texts(*r.groups[1]);
    ASSERT_EQ(left.size(), 6u);
    ASSERT_EQ(right.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // rfind at position 0 can only match at the start, so this is a prefix check that lets the
        // line carry more text after it.
        EXPECT_EQ(left[i].rfind("Left column line " + std::to_string(i), 0), 0u) << left[i];
        EXPECT_EQ(right[i].rfind("Right side text " + std::to_string(i), 0), 0u) << right[i];
    }
    // Two worksheet columns, split at the right column's left edge.
    ASSERT_EQ(lay.grid.columnCount, 2);
    EXPECT_EQ(lay.grid.firstColumn(r.groups[1]->xMin), 1);
    EXPECT_EQ(lay.grid.lastColumn(r.groups[0]->xMax), 0);
}

TEST(LayoutOnPdf, RuledTableInsideAColumn) {
    const Grid grid{{560, 580, 600, 620}, {100, 200, 300}};
    std::string content = grid.content();
    content += text(72, 700, "A paragraph of text above the table that runs wide across");
    content += text(72, 686, "the whole column from the left margin to the right one.");
    const char *cells[] = {"Name", "Value", "Apples", "12", "Pears", "7.5"};
    // c % 2 picks the column (x 105 lies in 100..200, x 205 in 200..300) and c / 2 the row:
    // baselines 605, 585 and 565 fall in the bands 600..620, 580..600 and 560..580.
    for (int c = 0; c < 6; ++c) content += text(c % 2 ? 205 : 105, 605 - 20 * (c / 2), cells[c]);
    content += text(72, 530, "More text after the table that also spans the whole column.");
    // The raster rules go into a store of the test's own, only to check that a table is recognised
    // before the layout runs.
    const auto rules = rasterRules(content);
    pdf_uline_processor store(1);
    buildTables(store, rules);
    ASSERT_NE(store.table(1), nullptr);

    Layout lay;
    lay.run(content);
    expectEveryLinePlaced(lay);
    ASSERT_EQ(lay.regions->nRegions(), 1);
    const TextRegion &r = *lay.regions->regions[0];
    ASSERT_EQ(r.nGroups(), 1);
    const TextColumnGroup &g = *r.groups[0];
    // Only the three paragraph lines stay in the column; the six cell texts go to the table's
    // sub-region.
    EXPECT_EQ(g.lines.size(), 3u);
    ASSERT_EQ(g.subRegions.size(), 1u);
    const TextRegion &table = *g.subRegions[0];
    ASSERT_TRUE(table.isTable());
    ASSERT_EQ(table.nGroups(), 2);
    EXPECT_EQ(texts(*table.groups[0]), (std::vector<std::string>{"Name", "Apples", "Pears"}));
    EXPECT_EQ(texts(*table.groups[1]), (std::vector<std::string>{"Value", "12", "7.5"}));
    for (const auto &tg : table.groups)
        for (const TextLine *l : tg->lines) EXPECT_LE(l->cellId, -10000);
    // The table's columns are worksheet columns of their own.
    EXPECT_LT(lay.grid.firstColumn(table.groups[0]->xMin), lay.grid.firstColumn(table.groups[1]->xMin));
}

TEST(LayoutOnPdf, TwoTablesInARowTheSecondWider) {
    const Grid first{{600, 620, 640}, {100, 180, 260}};
    const Grid second{{540, 560, 580}, {60, 250, 480}};
    std::string content = first.content() + second.content();
    content += text(72, 700, "Some text over a narrow table in one column");
    content += text(72, 686, "and a second line of that column of text");
    const char *a[] = {"a1", "a2", "a3", "a4"}, *b[] = {"b1", "b2", "b3", "b4"};
    for (int c = 0; c < 4; ++c) {
        // The a cells sit at x 105 and 185, inside 100..180 and 180..260, on baselines 625 and
        // 605. The b cells sit at x 65 and 255, inside 60..250 and 250..480, on baselines 565 and
        // 545.
        content += text(c % 2 ? 185 : 105, 625 - 20 * (c / 2), a[c]);
        content += text(c % 2 ? 255 : 65, 565 - 20 * (c / 2), b[c]);
    }
    const auto rules = rasterRules(content);
    pdf_uline_processor store(1);
    buildTables(store, rules);
    ASSERT_EQ(store.table_count(), 2u);

    Layout lay;
    // Stdout is captured around run because the building prints one error line for this page, yet
    // every line must still end up in a region.
    testing::internal::CaptureStdout();
    lay.run(content);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in PageRegionsBuilding\n");
    expectEveryLinePlaced(lay);
    ASSERT_EQ(lay.regions->nRegions(), 2);
    // The first region, which holds the text, is not a table; the wide table follows as a table
    // region whose two groups are its columns.
    EXPECT_FALSE(lay.regions->regions[0]->isTable());
    const TextRegion &wide = *lay.regions->regions[1];
    ASSERT_TRUE(wide.isTable());
    ASSERT_EQ(wide.nGroups(), 2);
    EXPECT_EQ(texts(*wide.groups[0]), (std::vector<std::string>{"b1", "b3"}));
    EXPECT_EQ(texts(*wide.groups[1]), (std::vector<std::string>{"b2", "b4"}));
}

TEST(LayoutOnPdf, VerticalTextNeverReachesARegionOfTheSheet) {
    std::string content = text(72, 700, "Horizontal heading");
    // Tm with [0 1 -1 0] turns the text a quarter turn and [0 -1 1 0] a quarter turn the other
    // way; the two runs are expected as two groups of the vertical region.
    content += "BT /F1 10 Tf 0 1 -1 0 300 400 Tm (Turned by a quarter) Tj ET\n";
    content += "BT /F1 10 Tf 0 -1 1 0 400 600 Tm (Turned the other way) Tj ET\n";
    Layout lay;
    lay.run(content);
    // The vertical region comes first, at index 0.
    ASSERT_GE(lay.regions->nRegions(), 2);
    const TextRegion &vertical = *lay.regions->regions[0];
    EXPECT_EQ(vertical.id, TextRegion::verticalTextId);
    EXPECT_EQ(vertical.nGroups(), 2);
    for (int i = 1; i < lay.regions->nRegions(); ++i) {
        std::vector<const TextLine *> v;
        collectLines(*lay.regions->regions[i], v);
        // rot % 2 == 0 admits only rotations 0 and 2 in the regions after the vertical one.
        for (const TextLine *l : v) EXPECT_EQ(l->rot % 2, 0) << lineText(l);
    }
    // The grid ignores the vertical region: one column for the heading.
    EXPECT_EQ(lay.grid.columnCount, 1);
}

}  // namespace
