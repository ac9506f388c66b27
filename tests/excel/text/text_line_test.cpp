// Lines and blocks: space thresholds, merging, duplicate text, column
// groups, table cells and line order, on plain words and on a real page.
#include "text_test_device.h"
#include "text_test_util.h"

#include "pdf_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace textlayer;
using namespace texttest;

namespace {

// A horizontal word on baseline `base`: ascent 0.8, descent 0.2 of the size.
TextWord *word(double x0, double x1, double base, double fs, const char32_t *text, int charPos = 0) {
    // The box runs from base - 0.8 fs to base + 0.2 fs, so base 100 at size 10 gives 92 to 102.
    // Rotation is 0, and charPos is passed through; the coalesce cases show that it decides
    // whether close single characters may join.
    return new TextWord(0, x0, x1, base - 0.8 * fs, base + 0.2 * fs, base, fs, text, nullptr, charPos);
}

// Walks the block's line list from b.lines through next and reads each line's first len characters
// as ASCII.
std::vector<std::string> lineTexts(const TextBlock &b) {
    std::vector<std::string> out;
    for (const TextLine *l = b.lines; l; l = l->next) out.push_back(ascii(l));
    return out;
}

// Word texts of one line in list order, following next from l->words.
std::vector<std::string> lineWords(const TextLine *l) {
    std::vector<std::string> out;
    for (const TextWord *w = l->words; w; w = w->next) out.push_back(ascii(w));
    return out;
}

// Counts words over every line of the block, which is how the duplicate test sees a copy dropped.
int wordCount(const TextBlock &b) {
    int n = 0;
    for (const TextLine *l = b.lines; l; l = l->next)
        for (const TextWord *w = l->words; w; w = w->next) ++n;
    return n;
}

// ---- TextLine::coalesce ------------------------------------------------------

struct LineCase {
    const char *name;
    // Factories rather than words: each run builds fresh words, since addWord gives them to the
    // line.
    std::vector<std::function<TextWord *()>> words;
    const char *text;
    // Number of words left on the line after coalesce; merging makes it smaller than the number
    // added.
    int words_after;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class LineCoalesceTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCoalesceTest, SpacesAndMerges) {
    // The third argument is the baseline, as secondaryCmp below passes each B's own base there.
    TextLine line(nullptr, 0, 100);
    for (const auto &make : GetParam().words) line.addWord(make());
    line.coalesce();
    EXPECT_EQ(ascii(&line), GetParam().text);
    // len must equal the expected string's length, so the spaces coalesce inserts between words
    // count in it.
    EXPECT_EQ(line.len, static_cast<int>(std::string(GetParam().text).size()));
    int n = 0;
    for (const TextWord *w = line.words; w; w = w->next) ++n;
    EXPECT_EQ(n, GetParam().words_after);
    // In every case coalesce leaves no trailing space and ends the list at lastWord.
    EXPECT_FALSE(line.lastWord->spaceAfter);
    EXPECT_EQ(line.lastWord->next, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCoalesceTest,
    ::testing::Values(
        LineCase{"oneWord", {[] { return word(0, 15, 100, 10, U"abc"); }}, "abc", 1},
        // Single characters 2 and 2.5 apart: space 2.6, so no spaces; merged.
        LineCase{"letterSpacedMerged",
                 {[] { return word(0, 5, 100, 10, U"a", 0); }, [] { return word(7, 12, 100, 10, U"b", 1); },
                  [] { return word(14.5, 19.5, 100, 10, U"c", 2); }},
                 "abc", 1},
        LineCase{"letterSpacedApartInStream",
                 {[] { return word(0, 5, 100, 10, U"a", 0); }, [] { return word(7, 12, 100, 10, U"b", 5); },
                  [] { return word(14.5, 19.5, 100, 10, U"c", 9); }},
                 "abc", 3},
        // Kerned single glyphs, the tightest gap 0.2: the space never falls
        // below a tenth of the size, so gaps of 0.6 are no blanks.
        LineCase{"kernedSinglesMerged",
                 {[] { return word(0, 5, 100, 10, U"a", 0); }, [] { return word(5.2, 10.2, 100, 10, U"b", 1); },
                  [] { return word(10.8, 15.8, 100, 10, U"c", 2); }, [] { return word(16.4, 21.4, 100, 10, U"d", 3); }},
                 "abcd", 1},
        LineCase{"kernedSinglesWordGap",
                 {[] { return word(0, 5, 100, 10, U"a", 0); }, [] { return word(5.2, 10.2, 100, 10, U"b", 1); },
                  [] { return word(11.2, 16.2, 100, 10, U"c", 2); }},
                 "ab c", 2},
        LineCase{"letterSpacedWiderGap",
                 {[] { return word(0, 5, 100, 10, U"a", 0); }, [] { return word(7, 12, 100, 10, U"b", 1); },
                  [] { return word(15, 20, 100, 10, U"c", 2); }},
                 "ab c", 2},
        LineCase{"wordsGap15", {[] { return word(0, 10, 100, 10, U"ab", 0); }, [] { return word(11.5, 21.5, 100, 10, U"cd", 2); }},
                 "ab cd", 2},
        LineCase{"wordsGap05Merged",
                 {[] { return word(0, 10, 100, 10, U"ab", 0); }, [] { return word(10.5, 20.5, 100, 10, U"cd", 2); }},
                 "abcd", 1},
        LineCase{"sizeChangeKeepsWords",
                 {[] { return word(0, 10, 100, 10, U"ab", 0); }, [] { return word(10.5, 20.5, 100, 10.6, U"cd", 2); }},
                 "abcd", 2}),
    [](const ::testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

TEST(TextLineTest, SingleLeadingCharacterGivesUpTheBaseline) {
    TextLine a(nullptr, 0, 100);
    // A single leading character on baseline 100, then a longer word on 101: the line takes the
    // word's baseline.
    a.addWord(word(0, 5, 100, 10, U"*"));
    a.addWord(word(10, 30, 101, 10, U"word"));
    EXPECT_DOUBLE_EQ(a.base, 101);
    TextLine b(nullptr, 0, 100);
    // With two single characters before the word the first baseline, 100, stays, while the x range
    // still spans all three words, 0 to 40.
    b.addWord(word(0, 5, 100, 10, U"a"));
    b.addWord(word(10, 15, 101, 10, U"b"));
    b.addWord(word(20, 40, 102, 10, U"word"));
    EXPECT_DOUBLE_EQ(b.base, 100);
    EXPECT_DOUBLE_EQ(b.xMin, 0);
    EXPECT_DOUBLE_EQ(b.xMax, 40);
}

TEST(TextLineTest, AverageFontSizeWeighsCharacters) {
    TextLine l(nullptr, 0, 100);
    l.addWord(word(0, 10, 100, 10, U"ab"));
    l.addWord(word(20, 50, 100, 20, U"cdef"));
    l.addWord(word(60, 70, 100, -5, U"gh"));  // counts as 0
    // Each word counts its size once per character, and a negative size counts as 0: (20 + 80 + 0)
    // / 8 = 12.5.
    EXPECT_DOUBLE_EQ(l.avgFontSize(), (2 * 10 + 4 * 20 + 0) / 8.0);
}

TEST(TextLineTest, SecondaryCmpToleratesOverlapAndNearBaselines) {
    struct Case {
        double baseB, fsB;
        int expected;  // A (base 100, size 10) against B
    } cases[] = {
        {101.5, 10, 0},   // boxes overlap 0.85
        {104, 10, 0},     // overlap 0.6 but baselines within 0.5 * 10
        {106, 10, -1},    // B below A
        {94, 10, 1},      // B above A
        {100.5, 4, 0},    // small B inside A's box: ratio 0.4, overlap 1 > 0.9
        {104, 4, -1},     // small B lower: overlap 0.6 < 0.9
    };
    for (const Case &c : cases) {
        // A's box is 92 to 102. In the first case B's box is 93.5 to 103.5, sharing 8.5 of the 10
        // points, hence the 0.85 noted above.
        TextLine a(nullptr, 0, 100), b(nullptr, 0, c.baseB);
        a.addWord(word(0, 10, 100, 10, U"ab"));
        b.addWord(word(50, 60, c.baseB, c.fsB, U"cd"));
        // -1 when B lies below A in device space (larger y), 1 when it lies above, 0 when the two
        // count as one row.
        EXPECT_EQ(a.secondaryCmp(&b), c.expected) << c.baseB << " " << c.fsB;
        if (c.expected == 0) {
            // On a tie the order falls back to x, and A at 0 comes before B at 50.
            EXPECT_EQ(TextLine::cmpYX(&a, &b), -1);  // then by x
        }
    }
}

// ---- TextBlock::coalesce ------------------------------------------------------

std::unique_ptr<TextBlock> blockOf(std::vector<TextWord *> words) {
    // Builds a block without a page, adds each word and coalesces once; the caller holds the
    // result through the unique_ptr.
    auto b = std::make_unique<TextBlock>(nullptr, 0);
    for (TextWord *w : words) b->addWord(w);
    b->coalesce();
    return b;
}

// The two words sit on one baseline 1 point apart, yet their differing cellIds put them on
// separate lines, each line carrying its word's cellId.
TEST(TextBlockTest, TableCellsNeverShareALine) {
    TextWord *a = word(0, 10, 100, 10, U"ab", 0), *b = word(11, 21, 100, 10, U"cd", 2);
    a->cellId = 10003;
    b->cellId = 10004;
    auto blk = blockOf({a, b});
    EXPECT_EQ(lineTexts(*blk), (std::vector<std::string>{"ab", "cd"}));
    EXPECT_EQ(blk->lines->cellId, 10003);
    EXPECT_EQ(blk->lines->next->cellId, 10004);
}

TEST(TextBlockTest, ColumnGroupsSplitAndSpread) {
    // w2 has no group of its own and sits between group 3 and group 5. With gaps of 4 the block
    // splits between the groups into "ab cd" and "ef". With gaps of 2 all three words stay on one
    // line labelled 3. Either way w2 ends up with group 3.
    for (double gap : {4.0, 2.0}) {
        TextWord *w1 = word(0, 10, 100, 10, U"ab", 0);
        TextWord *w2 = word(10 + gap, 20 + gap, 100, 10, U"cd", 10);
        TextWord *w3 = word(20 + 2 * gap, 30 + 2 * gap, 100, 10, U"ef", 20);
        w1->colGroupId = 3;
        w3->colGroupId = 5;
        auto blk = blockOf({w1, w2, w3});
        if (gap == 4.0) {
            ASSERT_EQ(lineTexts(*blk), (std::vector<std::string>{"ab cd", "ef"}));
            EXPECT_EQ(blk->lines->colGroupId, 3);
            EXPECT_EQ(blk->lines->next->colGroupId, 5);
        } else {
            ASSERT_EQ(lineTexts(*blk), (std::vector<std::string>{"ab cd ef"}));
            EXPECT_EQ(blk->lines->colGroupId, 3);
        }
        EXPECT_EQ(w2->colGroupId, 3) << gap;
    }
}

TEST(TextBlockTest, BaselineWindowNarrowsForLargeType) {
    for (double fs : {25.0, 26.0}) {
        // The second word's baseline is 15 below the first. At size 25 the two share a line and at
        // 26 they split, so the accepted offset is smaller at 26 than at 25.
        auto blk = blockOf({word(0, 2 * fs, 100, fs, U"ab", 0), word(2 * fs + 5, 4 * fs + 5, 115, fs, U"cd", 10)});
        EXPECT_EQ(lineTexts(*blk).size(), fs == 25.0 ? 1u : 2u) << fs;
    }
}

TEST(TextBlockTest, DuplicatedTextIsDroppedOnce) {
    struct Case {
        double dx, dy;
        int words;
    } cases[] = {{0.5, 1.5, 1}, {1.2, 1.5, 2}, {0.5, 2.5, 2}};
    for (const Case &c : cases) {
        auto blk = blockOf({word(0, 10, 100, 10, U"ab", 0), word(c.dx, 10 + c.dx, 100 + c.dy, 10, U"ab", 2),
                            word(c.dx / 2, 10 + c.dx / 2, 100 + c.dy / 2, 10, U"xy", 4)});
        EXPECT_EQ(wordCount(*blk), c.words + 1) << c.dx << " " << c.dy;
    }
    // The same box with other characters stays.
    auto blk = blockOf({word(0, 10, 100, 10, U"ab", 0), word(0.5, 10.5, 101, 10, U"ac", 2)});
    EXPECT_EQ(wordCount(*blk), 2);
}

TEST(TextBlockTest, LinesGoInReadingOrderWhateverTheArrival) {
    // The words arrive out of order. Lines come back by baseline (100, 115, 130), and on baseline
    // 100 by x, with b1, 40 points right of a1, on a line of its own.
    auto blk = blockOf({word(0, 10, 130, 10, U"c3", 0), word(0, 10, 100, 10, U"a1", 2),
                        word(50, 60, 100, 10, U"b1", 4), word(0, 10, 115, 10, U"a2", 6)});
    EXPECT_EQ(lineTexts(*blk), (std::vector<std::string>{"a1", "b1", "a2", "c3"}));
    // Coalesce moves every word out of the block's pool into lines, leaving the pool empty.
    EXPECT_TRUE(blk->pool->isEmpty());
    // The block's x range covers every line, from a1's 0 to b1's 60.
    EXPECT_DOUBLE_EQ(blk->xMin, 0);
    EXPECT_DOUBLE_EQ(blk->xMax, 60);
}

// ---- Real pages ---------------------------------------------------------------

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A font with 500-unit glyphs (space included) and a descriptor (ascent
// 0.8, descent -0.2).
std::string page(const std::string &content) {
    // The widths are 500 thousandths for codes 32 to 126, so each character, space included,
    // advances 5 points at size 10. The descriptor gives the ascent and descent used for word
    // boxes.
    testsupport::pdf_writer w;
    const int desc = w.add_object(descriptorDict("TestSans", 32));
    const int font = w.add_object(simpleFontDict("TestSans", 32, std::vector<int>(95, 500), ref(desc)));
    testsupport::pdf_page p;
    p.content = content;
    p.font_refs["F1"] = ref(font);
    w.add_page(p);
    return w.bytes();
}

// Moves the words of pool 0 that `take` accepts into a new block and
// coalesces it.
std::unique_ptr<TextBlock> takeBlock(TextPage &pg, const std::function<bool(const TextWord *)> &take) {
    auto blk = std::make_unique<TextBlock>(&pg, 0);
    TextPool &pool = *pg.pools[0];
    // Visits every bucket from minBaseIdx to maxBaseIdx. prev trails the last word kept, so a
    // taken word can be unlinked in place, and a taken bucket head is replaced through setPool.
    for (int idx = pool.minBaseIdx; idx <= pool.maxBaseIdx; ++idx) {
        TextWord *prev = nullptr;
        for (TextWord *w = pool.getPool(idx); w;) {
            TextWord *next = w->next;
            if (take(w)) {
                if (prev)
                    prev->next = next;
                else
                    pool.setPool(idx, next);
                // The word is cut from the pool's chain before addWord, so the block receives this
                // word alone.
                w->next = nullptr;
                blk->addWord(w);
            } else {
                prev = w;
            }
            w = next;
        }
    }
    blk->coalesce();
    return blk;
}

TEST(TextLinesPdf, TJOffsetsAndSizeChanges) {
    struct Case {
        const char *content;
        const char *text;
        int words;
    } cases[] = {
        {"BT /F1 10 Tf 100 700 Td [(ab) -90 (cd)] TJ ET", "abcd", 1},
        {"BT /F1 10 Tf 100 700 Td [(ab) -110 (cd)] TJ ET", "ab cd", 2},
        {"BT /F1 10 Tf 100 700 Td (ab) Tj (cd) Tj ET", "abcd", 1},
        {"BT /F1 10 Tf 100 700 Td (ab) Tj /F1 12 Tf (cd) Tj ET", "abcd", 2},
        {"BT /F1 10 Tf 100 700 Td (ab) Tj 13 0 Td (cd) Tj ET", "ab cd", 2},
    };
    // At size 10 a TJ number of -90 moves 0.9 points right and -110 moves 1.1, so the first merges
    // and the second gives a space. Two Tj strings abut and merge. A switch to size 12 keeps two
    // words without a space. 13 0 Td puts cd at 113, 3 past ab's end at 110.
    for (const Case &c : cases) {
        TextPage pg;
        ASSERT_TRUE(runTextPassOnBytes(page(c.content), 1, pg));
        // One block takes every word of the page.
        auto blk = takeBlock(pg, [](const TextWord *) { return true; });
        ASSERT_EQ(lineTexts(*blk), std::vector<std::string>{c.text}) << c.content;
        EXPECT_EQ(static_cast<int>(lineWords(blk->lines).size()), c.words) << c.content;
    }
}

TEST(TextLinesPdf, TwoColumnPage) {
    const std::string content =
        "BT /F1 10 Tf 72 700 Td (Alpha beta) Tj 0 -12 Td (gamma delta) Tj 0 -12 Td (epsilon) Tj ET\n"
        "BT /F1 10 Tf 320 700 Td (One two) Tj 0 -12 Td (three four) Tj 0 -12 Td (five) Tj ET\n";
    {
        TextPage pg;
        ASSERT_TRUE(runTextPassOnBytes(page(content), 1, pg));
        // The left block takes words starting before x 300. The right block takes whatever
        // remains, since taken words are unlinked from the pool.
        auto left = takeBlock(pg, [](const TextWord *w) { return w->xMin < 300; });
        auto right = takeBlock(pg, [](const TextWord *) { return true; });
        EXPECT_EQ(lineTexts(*left), (std::vector<std::string>{"Alpha beta", "gamma delta", "epsilon"}));
        EXPECT_EQ(lineTexts(*right), (std::vector<std::string>{"One two", "three four", "five"}));
        const TextLine *first = left->lines;
        // Alpha carries the space before beta; the line's last word has none.
        EXPECT_TRUE(first->words->spaceAfter);
        EXPECT_FALSE(first->lastWord->spaceAfter);
        EXPECT_DOUBLE_EQ(first->xMin, 72);
        // Ten characters, the space included, at 5 points each: 72 to 122.
        EXPECT_DOUBLE_EQ(first->xMax, 72 + 10 * 5);
        EXPECT_DOUBLE_EQ(first->base, 92);
        EXPECT_DOUBLE_EQ(first->next->base, 104);
        // The block spans from the first line's top, 92 - 0.8 * 10, to the last line's bottom, 116
        // + 0.2 * 10.
        EXPECT_DOUBLE_EQ(left->yMin, 92 - 8);
        EXPECT_DOUBLE_EQ(left->yMax, 116 + 2);
        EXPECT_DOUBLE_EQ(right->xMin, 320);
        // Each line points back to the block that holds it.
        EXPECT_EQ(first->blk, left.get());
    }
    {
        // One block for the whole page: the columns stay apart and the
        // lines come row by row, left before right.
        TextPage pg;
        ASSERT_TRUE(runTextPassOnBytes(page(content), 1, pg));
        auto all = takeBlock(pg, [](const TextWord *) { return true; });
        EXPECT_EQ(lineTexts(*all), (std::vector<std::string>{"Alpha beta", "One two", "gamma delta", "three four",
                                                             "epsilon", "five"}));
    }
}

}  // namespace
