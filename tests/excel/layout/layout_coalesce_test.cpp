/*
 * Tests TextPage::coalesce on words made by hword and vword. Every added word ends in exactly one
 * line of a block, and the word pools are left empty. Column group ids appear only while a
 * pdf_uline_processor exists, although it is never passed to coalesce. Words inside one table cell
 * get that cell's id. A table of cases pins down when a second word joins the first word's block:
 * vertical distance, horizontal overlap, size ratio and side reach.
 */
#include "layout_test_util.h"

#include "TextPage.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <memory>
#include <vector>

using namespace layouttest;

namespace {

// Every word of the page's blocks, block by block, line by line.
std::vector<const TextWord *> blockWords(const TextPage &page, const TextBlock *only = nullptr) {
    std::vector<const TextWord *> out;
    for (const TextBlock *b : page.blocks) {
        // The filter compares block pointers; a null filter keeps every block.
        if (only && b != only) continue;
        for (const TextLine *l = b->lines; l; l = l->next)
            for (const TextWord *w = l->words; w; w = w->next) out.push_back(w);
    }
    return out;
}

TEST(TextPageCoalesce, PageWithoutWordsHasNoBlocks) {
    TextPage page;
    page.coalesce();
    EXPECT_EQ(page.nBlocks, 0);
    EXPECT_TRUE(page.blocks.empty());
}

// Thirty horizontal words on a 5 by 6 grid plus one vertical word, 31 in all.
TEST(TextPageCoalesce, EveryWordEndsInExactlyOneLineAndThePoolsEmpty) {
    TextPage page;
    std::vector<TextWord *> words;
    for (int i = 0; i < 30; ++i) {
        // For example, i = 7 gives a word from 210 to 260 on baseline 112: column 2, row 1.
        words.push_back(hword(50 + (i % 5) * 80, 100 + (i % 5) * 80, 100 + (i / 5) * 12, 10));
        page.addWord(words.back());
    }
    page.addWord(vword(100, 200, 500, 10));
    page.coalesce();
    EXPECT_EQ(page.nBlocks, static_cast<int>(page.blocks.size()));
    EXPECT_EQ(blockWords(page).size(), 31u);
    // Words wait in the pools until coalesce moves them into blocks.
    for (const auto &pool : page.pools) EXPECT_TRUE(pool->isEmpty());
    // Blocks of rotation 0 come before those of rotation 1.
    EXPECT_EQ(page.blocks.back()->rot, 1);
}

struct GroupWord {
    double xMin, xMax, base;
    int group;  // expected colGroupId
};

struct GroupCase {
    const char *name;
    std::vector<GroupWord> words;
};

// Parameterised tests are named by the case.
void PrintTo(const GroupCase &c, std::ostream *os) { *os << c.name; }

// Table mode 1 with no tables built, so words get group ids but no cell ids.
class ColumnGroups : public ::testing::TestWithParam<GroupCase> {
protected:
    // Table mode, no tables. Held by pointer: the store's destructor may throw.
    std::unique_ptr<pdf_uline_processor> store = std::make_unique<pdf_uline_processor>(1);
};

TEST_P(ColumnGroups, Ids) {
    TextPage page;
    std::vector<TextWord *> words;
    // The words are added in case order, so words[i] checks against case word i.
    for (const GroupWord &g : GetParam().words) {
        words.push_back(hword(g.xMin, g.xMax, g.base, 10));
        page.addWord(words.back());
    }
    page.coalesce();
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i]->colGroupId, GetParam().words[i].group) << GetParam().name << " word " << i;
}

// A word far away that only makes the pool large enough for groups.
const GroupWord far = {400, 420, 600, 0};

// The cases show these rules. Four words sharing a left edge form group 1, and 50.05 still counts
// as 50. Three words form a group only if they also end at the first word's right edge. Left edges
// 0.15 apart are too far. A baseline jump from 112 to 170 starts a new run, whose four words
// become group 1 while the first two stay at 0. A jump after four words leaves the group whole.
// Groups are numbered in page order. Three words alone in the pool get no group.
const GroupCase groupCases[] = {
    {"FourAtOneLeftEdge", {{50, 100, 100, 1}, {50, 110, 112, 1}, {50, 120, 124, 1}, {50.05, 130, 136, 1}}},
    {"ThreeEndingAtTheFirstRightEdge", {{50, 100, 100, 1}, {50, 110, 112, 1}, {50, 100.05, 124, 1}, far}},
    {"ThreeWithOtherRightEdge", {{50, 100, 100, 0}, {50, 110, 112, 0}, {50, 120, 124, 0}, far}},
    {"LeftEdgesTooFarApart", {{50, 100, 100, 0}, {50.15, 110, 112, 0}, {50.3, 120, 124, 0}, {50.45, 130, 136, 0}}},
    {"JumpRestartsTheRun",
     {{50, 100, 100, 0}, {50, 110, 112, 0}, {50, 120, 170, 1}, {50, 130, 182, 1}, {50, 140, 194, 1},
      {50, 150, 206, 1}}},
    {"JumpAfterFourDoesNotBreak",
     {{50, 100, 100, 1}, {50, 110, 112, 1}, {50, 120, 124, 1}, {50, 130, 136, 1}, {50, 140, 300, 1}}},
    {"TwoGroupsNumberedInOrder",
     {{50, 100, 100, 1}, {50, 110, 112, 1}, {50, 120, 124, 1}, {50, 130, 136, 1}, {300, 350, 100, 2},
      {300, 360, 112, 2}, {300, 350, 124, 2}}},
    {"ThreeWordsOnlyInThePool", {{50, 100, 100, 0}, {50, 100, 112, 0}, {50, 100, 124, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ColumnGroups, ::testing::ValuesIn(groupCases),
                         [](const auto &info) { return std::string(info.param.name); });

// No pdf_uline_processor exists here, so even four aligned words get group 0.
TEST(TextPageCoalesce, NoColumnGroupsWithoutTheStore) {
    TextPage page;
    std::vector<TextWord *> words;
    for (int i = 0; i < 4; ++i) {
        words.push_back(hword(50, 100 + i, 100 + 12 * i, 10));
        page.addWord(words.back());
    }
    page.coalesce();
    for (const TextWord *w : words) EXPECT_EQ(w->colGroupId, 0);
}

// Four flat and four upright words; each rotation numbers its groups from 1.
TEST(TextPageCoalesce, GroupIdsCountFromOneInEachRotation) {
    pdf_uline_processor store(1);
    TextPage page;
    std::vector<TextWord *> flat, upright;
    for (int i = 0; i < 4; ++i) {
        flat.push_back(hword(50, 100 + i, 100 + 12 * i, 10));
        upright.push_back(vword(100 + 30 * i, 120 + 30 * i, 400, 10));
        page.addWord(flat.back());
        page.addWord(upright.back());
    }
    page.coalesce();
    for (const TextWord *w : flat) EXPECT_EQ(w->colGroupId, 1);
    for (const TextWord *w : upright) EXPECT_EQ(w->colGroupId, 1);
}

// The word inside cell 3 gets the same id that process_is_inCell returns for its box. A word away
// from the table, or one spanning x 150..250 across cells, gets 0.
TEST(TextPageCoalesce, WordsGetTheCellIdOfTheirTableCell) {
    pdf_uline_processor store(1);
    drawGrid(store, {130, 150, 170}, {100, 200, 300});
    store.tableBuilding();
    ASSERT_NE(store.table(1), nullptr);
    const auto &cell3 = store.table(1)->cells.at(3);
    TextPage page;
    TextWord *in = hword(cell3.xMin + 5, cell3.xMin + 40, cell3.yMax - 4, 8);
    TextWord *out = hword(400, 450, 100, 8);
    TextWord *across = hword(150, 250, 145, 8);
    for (TextWord *w : {in, out, across}) page.addWord(w);
    page.coalesce();
    EXPECT_EQ(in->cellId, store.process_is_inCell(in->xMin, in->xMax, in->yMin, in->yMax));
    EXPECT_GE(in->cellId, 10000);
    EXPECT_EQ(out->cellId, 0);
    EXPECT_EQ(across->cellId, 0);
    // Three words in the pool: cell ids, but no column groups.
    for (const TextWord *w : {in, out, across}) EXPECT_EQ(w->colGroupId, 0);
}

// The first word is fixed; each case varies the second word and gives the expected block count.
struct GrowCase {
    const char *name;
    double x0, x1, base, size;  // the second word; the first is 100..150 at 100, size 10
    int blocks;
};

// With size 10 a word 14 points below joins and one 16 below does not, and the same holds above. A
// horizontal gap of 4 joins and a gap of 11 does not. A size of 10.6 separates a word below but
// not one alongside, while 17 separates even alongside.
TEST(TextPageCoalesce, BlockGrowth) {
    const GrowCase cases[] = {
        {"BelowWithinLineSpace", 100, 150, 114, 10, 1},
        {"BelowBeyondLineSpace", 100, 150, 116, 10, 2},
        {"AboveWithinLineSpace", 100, 150, 86, 10, 1},
        {"BelowNotOverlapping", 160, 200, 112, 10, 2},
        {"BelowSizeFivePercentOff", 100, 150, 112, 10.6, 2},
        {"AlongsideSizeSixPercentOff", 152, 190, 100, 10.6, 1},
        {"AlongsideSizeTooDifferent", 152, 190, 100, 17, 2},
        {"HighSideWithinReach", 154, 190, 100, 10, 1},
        {"BesideBeyondReach", 161, 190, 100, 10, 2},
    };
    for (const GrowCase &c : cases) {
        TextPage page;
        page.addWord(hword(100, 150, 100, 10));
        page.addWord(hword(c.x0, c.x1, c.base, c.size));
        page.coalesce();
        EXPECT_EQ(page.nBlocks, c.blocks) << c.name;
    }
}

// The side words start 3 points right of the first word and sit in four baseline buckets. Three of
// them all join the block, making 4 words, but with four none joins, leaving the first word alone.
TEST(TextPageCoalesce, HighSideTakesWordsOnlyFromOneToThreeBuckets) {
    for (const int n : {3, 4}) {
        TextPage page;
        TextWord *a = hword(100, 150, 100, 10);
        page.addWord(a);
        const double bases[] = {93.5, 97, 101, 105};  // four different buckets
        for (int i = 0; i < n; ++i) page.addWord(hword(153, 170, bases[i], 10));
        page.coalesce();
        ASSERT_GE(page.nBlocks, 1);
        const auto first = blockWords(page, page.blocks[0]);
        EXPECT_NE(std::find(first.begin(), first.end(), a), first.end());
        EXPECT_EQ(first.size(), n == 3 ? 4u : 1u) << n;
    }
}

// A block grown line by line down a column (size 10, lines 12 points
// apart) and one word of size 13 that only the walk alongside the block can
// take: a line already passed can offer it again once the block widens, and
// a word just beyond the walk's reach comes into it when the block grows.
TEST(TextPageCoalesce, WordsAlongsideJoinWhenTheBlockWidensOrReachesThem) {
    struct Case {
        const char *name;
        double lastLineEnd;        // the fourth line's right edge
        double x0, x1, base;       // the size-13 word
        int blocks;
    };
    // Case one: the size-13 word is 6 right of a line ending at 150 and stays apart. Case two: the
    // fourth line ends at 158, so the wider block covers x 156 and takes the word. Case three:
    // baseline 131.5 is just beyond reach until the lines grow the block.
    const Case cases[] = {
        {"BesideAPassedLineOutOfReach", 150, 156, 170, 112, 2},
        {"BesideAPassedLineOnceTheBlockWidens", 158, 156, 170, 112, 1},
        {"JustBelowTheReachUntilTheBlockGrows", 150, 100, 150, 131.5, 1},
    };
    for (const Case &c : cases) {
        TextPage page;
        // Baselines 100, 112, 124 and 136, with only the fourth line's right end varying.
        for (int line = 0; line < 4; ++line) page.addWord(hword(100, line == 3 ? c.lastLineEnd : 150, 100 + 12 * line, 10));
        page.addWord(hword(c.x0, c.x1, c.base, 13));
        page.coalesce();
        EXPECT_EQ(page.nBlocks, c.blocks) << c.name;
    }
}

}  // namespace
