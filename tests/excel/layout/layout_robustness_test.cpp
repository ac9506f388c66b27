// Hostile pages: many lines, degenerate geometry, overlapping tables. The
// layout must finish, stay in range and keep every word.
#include "layout_test_util.h"

#include "ColumnGrid.h"
#include "TextPage.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <set>
#include <string>

using namespace layouttest;

namespace {

// A named hostile case; `fill` adds the words to an empty page and must add each one through
// `add`, so that `addedWords` counts it.
struct Page {
    const char *name;
    std::function<void(TextPage &)> fill;
};

// Parameterised tests are named by the case.
void PrintTo(const Page &c, std::ostream *os) { *os << c.name; }

// Gives each word its own text, e.g. label(7) is "w7", so words are told apart by text and not
// only by position.
std::string label(int i) { return "w" + std::to_string(i); }

// Shared by all tests here: each test resets it to zero before `fill`, and `runWholeLayout`
// compares it with the words found after coalescing.
size_t addedWords = 0;

// Runs coalescing, region building and the column grid on one page, then checks that the lines
// kept, the grid order, the column indices and the word count all hold.
void runWholeLayout(TextPage &page, const char *name) {
    page.coalesce();
    std::multiset<const TextLine *> expected;
    size_t words = 0;
    for (const TextBlock *b : page.blocks)
        for (const TextLine *l = b->lines; l; l = l->next) {
            for (const TextWord *w = l->words; w; w = w->next) ++words;
            // A line with len 1 narrower than 0.3 points counts as a dot and is not expected among
            // the placed lines, e.g. the "." words 0.1 wide in TinyAndHugeAndZeroSizes.
            const bool dot = l->len == 1 && l->xMax - l->xMin < 0.3;
            // Lines of rotation 1 or 3 stay out of the expected set, as the region with
            // verticalTextId stays out of the placed set below, so only the remaining lines are
            // compared.
            if ((b->rot == 0 || b->rot == 2) && !dot) expected.insert(l);
        }
    PageRegionsBuilding regions(page.blocks.data(), page.nBlocks);
    std::multiset<const TextLine *> placed;
    for (const auto &r : regions.regions) {
        if (r->id == TextRegion::verticalTextId) continue;
        std::vector<const TextLine *> v;
        collectLines(*r, v);
        placed.insert(v.begin(), v.end());
    }
    // Both are multisets, so a line placed twice is caught as surely as a line lost.
    EXPECT_EQ(placed, expected) << name;
    ColumnGrid grid;
    grid.build(regions);
    for (size_t i = 1; i < grid.edges.size(); ++i) EXPECT_LE(grid.edges[i - 1], grid.edges[i]) << name;
    for (const auto &r : regions.regions)
        for (const auto &g : r->groups) {
            const int first = grid.firstColumn(g->xMin), last = grid.lastColumn(g->xMax);
            EXPECT_GE(first, 0);
            EXPECT_GE(last, 0);
            // With columnCount 0 the bound is max(0, -1) = 0, so an empty grid still needs indices
            // of 0.
            EXPECT_LE(first, std::max(0, grid.columnCount - 1));
            EXPECT_LE(last, std::max(0, grid.columnCount - 1));
        }
    // The words counted on the coalesced lines must equal the words added.
    EXPECT_EQ(words, addedWords) << name;
}

void add(TextPage &page, TextWord *w) {
    page.addWord(w);
    ++addedWords;
}

const Page pages[] = {
    {"ThousandsOfLinesInColumns",
     [](TextPage &p) {
         // 150 rows by 40 columns give 6000 words; columns are 38 points apart, and right ends
         // move back by row % 7, up to 6 points.
         for (int row = 0; row < 150; ++row)
             for (int col = 0; col < 40; ++col)
                 add(p, hword(10 + col * 38, 40 + col * 38 - (row % 7), 10 + row * 10, 6, label(row * 40 + col)));
     }},
    {"AllWordsAtOneX",
     [](TextPage &p) {
         // 3000 words start at x 100 with baselines only 0.5 apart, so size-8 boxes overlap
         // heavily.
         for (int i = 0; i < 3000; ++i) add(p, hword(100, 140 + (i % 13), 5 + i * 0.5, 8, label(i)));
     }},
    {"AllWordsOnOneBaseline",
     [](TextPage &p) {
         // 3000 words on baseline 300, each 6 wide but starting 0.5 apart, so each overlaps its
         // next eleven.
         for (int i = 0; i < 3000; ++i) add(p, hword(i * 0.5, i * 0.5 + 6, 300, 8, label(i)));
     }},
    {"TwoThousandLinesInOneRow",
     [](TextPage &p) {
         // Words 0.4 wide at size 0.2, 0.7 apart on one baseline.
         for (int i = 0; i < 2000; ++i) add(p, hword(i * 0.7, i * 0.7 + 0.4, 300, 0.2, label(i)));
     }},
    {"AllWordsAtOnePoint",
     [](TextPage &p) {
         // 2000 words with exactly the same box.
         for (int i = 0; i < 2000; ++i) add(p, hword(200, 230, 300, 8, label(i)));
     }},
    {"MixedRotationsAndSizes",
     [](TextPage &p) {
         for (int i = 0; i < 500; ++i) {
             // Sizes run from 1 to 40 and back to 1 every 40 words.
             const double s = 1 + (i % 40);
             add(p, hword(20 + (i * 37) % 1500, 20 + (i * 37) % 1500 + s * 2, 10 + (i * 53) % 1500, s, label(i)));
             // Every fifth word adds a vertical word and every seventh a word of rotation 2 built
             // directly.
             if (i % 5 == 0) add(p, vword(10 + (i * 11) % 1500, 30 + (i * 11) % 1500, 700 + i % 30, 9, label(i)));
             if (i % 7 == 0)
                 add(p, new TextWord(2, 500, 540, 400 + i, 410 + i, 408 + i, 8, u32(label(i))));
         }
     }},
    {"TinyAndHugeAndZeroSizes",
     [](TextPage &p) {
         for (int i = 0; i < 300; ++i) {
             // Dots of size 0.01, words of size 0, and words 1583 wide at size 1000 on baselines
             // 100 apart.
             add(p, hword(10 + i, 10.1 + i, 100, 0.01, "."));
             add(p, hword(10 + i * 3, 12 + i * 3, 200 + i, 0, label(i)));
             add(p, hword(0, 1583, 800 + i * 100, 1000, label(i)));
         }
     }},
};

class HostilePages : public ::testing::TestWithParam<Page> {};

TEST_P(HostilePages, FinishAndKeepEveryLine) {
    TextPage page;
    addedWords = 0;
    GetParam().fill(page);
    runWholeLayout(page, GetParam().name);
}

TEST_P(HostilePages, SameInTableMode) {
    // Differs from FinishAndKeepEveryLine only by the pdf_uline_processor alive during the layout.
    pdf_uline_processor store(1);
    TextPage page;
    addedWords = 0;
    GetParam().fill(page);
    runWholeLayout(page, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePages, ::testing::ValuesIn(pages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HostileTables, OverlappingAndNestedTablesKeepEveryLine) {
    pdf_uline_processor store(1);
    drawGrid(store, {100, 130, 160, 190}, {100, 200, 300, 400}, 0);
    // The second grid's bounds fall between the first's, so the two tables cross.
    drawGrid(store, {115, 145, 175}, {150, 250, 350}, 128);   // overlaps the first
    drawGrid(store, {300, 320, 340}, {100, 140, 180}, 60);
    drawGrid(store, {305, 315, 335}, {105, 120, 175}, 200);   // inside the third
    // Tables are built before any word is added to the page.
    store.tableBuilding();
    TextPage page;
    addedWords = 0;
    for (int i = 0; i < 400; ++i) {
        // x runs over 90 to 419 and y over 95 to 354 in scattered steps, so words fall in, across
        // and outside the four grids.
        const double x = 90 + (i * 17) % 330, y = 95 + (i * 29) % 260;
        add(page, hword(x, x + 12, y, 6, label(i)));
    }
    // Printed output is captured and thrown away; only the checks inside `runWholeLayout` decide
    // the result.
    testing::internal::CaptureStdout();
    runWholeLayout(page, "tables");
    testing::internal::GetCapturedStdout();  // diagnostics allowed, losses not
}

}  // namespace
