// Words and pools: the text pass driven directly through a graphics state
// (exact geometry) and through real PDFs written by the test support.
#include "text_test_device.h"
#include "text_test_util.h"

#include "pdf_writer.h"

#include <GfxState.h>
#include <PDFDoc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace textlayer;
using namespace texttest;

namespace {

// A page whose graphics state the test sets by hand: user space is PDF
// space (y up), device space has y down, 72 dpi.
struct Driver {
    // box, state and page are built in declaration order, so box exists before state takes its
    // address. state has 72 dpi both ways, no rotation and y down. The page is started and set to
    // size 10 before any character arrives.
    explicit Driver(double width = 612, double height = 792, bool keepTiny = false)
        : box(0, 0, width, height), state(72, 72, &box, 0, true), page(keepTiny) {
        page.startPage(&state);
        setSize(10);
    }
    // Sets a size with no font object, so words get no font record; the ligature test shows the
    // fallback ascent of 0.95 and descent of 0.35 of the size.
    void setSize(double size) {
        state.setFont(nullptr, size);
        page.updateFont(&state);
    }
    // One character of one byte at user (x, y) with advance dx.
    void chr(double x, double y, double dx, Unicode u) { page.addChar(&state, x, y, dx, 0, u, 1, &u, 1); }
    // Passes code 'X' with no Unicode values, for a glyph without a mapping.
    void noUnicode(double x, double y, double dx) { page.addChar(&state, x, y, dx, 0, 'X', 1, nullptr, 0); }
    // Closes any word still open, which the tests need before reading the pools.
    void finish() { page.endWord(); }

    PDFRectangle box;
    GfxState state;
    TextPage page;
};

struct Ch {
    double x, y, dx;
    Unicode u;   // 0: a character without Unicode mapping
    double size;  // 0: keep the current size
};

struct BreakCase {
    const char *name;
    std::vector<Ch> chars;
    const char *words;  // pool 0 in order, "|" between words
};

void PrintTo(const BreakCase &c, std::ostream *os) { *os << c.name; }

class WordBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(WordBreakTest, SplitsWhereThePartSays) {
    Driver d;
    // A size above 0 changes the font size before the character; a Unicode of 0 sends the
    // character through noUnicode.
    for (const Ch &c : GetParam().chars) {
        if (c.size > 0) d.setSize(c.size);
        if (c.u)
            d.chr(c.x, c.y, c.dx, c.u);
        else
            d.noUnicode(c.x, c.y, c.dx);
    }
    d.finish();
    // The cases use size 10 and 5-point glyphs. If b starts at 106.5 the gap is 1.5 and the word
    // breaks; at 106 the gap is 1 and they join. Starting 1.9 back over a joins, 2.5 back breaks,
    // and a second a 0.5 from the first breaks on both sides. A baseline move of 0.6 breaks and
    // 0.4 joins. A space, no-break space, tab or unmapped character with width breaks the word,
    // but an unmapped one of zero width does not. Right-to-left characters come out as b then a.
    EXPECT_EQ(joinedWords(d.page, 0), GetParam().words);
}

// Size 10, glyphs 5 points wide on baseline y = 700 unless said otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordBreakTest,
    ::testing::Values(
        BreakCase{"gap015", {{100, 700, 5, 'a', 0}, {106.5, 700, 5, 'b', 0}}, "a|b"},
        BreakCase{"gap010", {{100, 700, 5, 'a', 0}, {106, 700, 5, 'b', 0}}, "ab"},
        BreakCase{"backstep019", {{100, 700, 5, 'a', 0}, {103.1, 700, 5, 'b', 0}}, "ab"},
        BreakCase{"backstep025", {{100, 700, 5, 'a', 0}, {102.5, 700, 5, 'b', 0}}, "a|b"},
        BreakCase{"overprint",
                  {{100, 700, 5, 'a', 0}, {100.5, 700, 5, 'a', 0}, {105.5, 700, 5, 'b', 0}},
                  "a|a|b"},
        BreakCase{"baseline06", {{100, 700, 5, 'a', 0}, {105, 699.4, 5, 'b', 0}}, "a|b"},
        BreakCase{"baseline04", {{100, 700, 5, 'a', 0}, {105, 699.6, 5, 'b', 0}}, "ab"},
        BreakCase{"sizeChange", {{100, 700, 5, 'a', 0}, {105, 700, 5, 'b', 12}}, "a|b"},
        BreakCase{"space", {{100, 700, 5, 'a', 0}, {105, 700, 5, ' ', 0}, {110, 700, 5, 'b', 0}}, "a|b"},
        // A no-break space and a tab end words as a space does, also
        // without a width of their own.
        BreakCase{"noBreakSpace", {{100, 700, 5, 'a', 0}, {105, 700, 0, 0xA0, 0}, {105, 700, 5, 'b', 0}}, "a|b"},
        BreakCase{"tab", {{100, 700, 5, 'a', 0}, {105, 700, 5, 0x09, 0}, {110, 700, 5, 'b', 0}}, "a|b"},
        BreakCase{"unmappedGap",
                  {{100, 700, 5, 'a', 0}, {105, 700, 5, 0, 0}, {110, 700, 5, 'b', 0}}, "a|b"},
        BreakCase{"unmappedNoWidth",
                  {{100, 700, 5, 'a', 0}, {105, 700, 0, 0, 0}, {105, 700, 5, 'b', 0}}, "ab"},
        BreakCase{"backwards", {{300, 700, -5, 'a', 0}, {295, 700, -5, 'b', 0}}, "b|a"}),
    [](const ::testing::TestParamInfo<BreakCase> &i) { return std::string(i.param.name); });

TEST(TextWordCharLen, SpaceAndUnmappedBytesCountInTheWord) {
    Driver d;
    // An unmapped code of zero width between a and b stays inside the word, so the first word
    // reads "ab" though four codes feed it.
    d.chr(100, 700, 5, 'a');
    d.noUnicode(105, 700, 0);
    d.chr(105, 700, 5, 'b');
    d.chr(110, 700, 5, ' ');
    d.chr(115, 700, 5, 'c');
    d.finish();
    auto words = poolWords(d.page, 0);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(ascii(words[0]), "ab");
    EXPECT_EQ(words[0]->charPos, 0);
    EXPECT_EQ(words[0]->charLen, 4);  // a, the unmapped code, b and the space
    EXPECT_EQ(words[1]->charPos, 4);
    // Five codes were added, one of them unmapped, and the page's charPos counts every one.
    EXPECT_EQ(d.page.charPos, 5);
}

TEST(TextWordGeometry, LigatureSplitsItsAdvance) {
    Driver d;
    const Unicode ffi[] = {'f', 'f', 'i'};
    // One code carries three Unicode values and an advance of 9. Each character gets a third of
    // it, so the edges fall at 100, 103, 106 and 109.
    d.page.addChar(&d.state, 100, 700, 9, 0, 0xfb03, 1, ffi, 3);
    d.finish();
    auto words = poolWords(d.page, 0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(ascii(words[0]), "ffi");
    ASSERT_EQ(words[0]->len, 3);
    const double edges[] = {100, 103, 106, 109};
    for (int i = 0; i <= 3; ++i) EXPECT_DOUBLE_EQ(words[0]->edge[static_cast<size_t>(i)], edges[i]);
    EXPECT_DOUBLE_EQ(words[0]->xMin, 100);
    EXPECT_DOUBLE_EQ(words[0]->xMax, 109);
    // No font record: ascent 0.95, descent -0.35 of the size, device y = 792 - 700.
    EXPECT_DOUBLE_EQ(words[0]->base, 92);
    // 9.5 and 3.5 are 0.95 and 0.35 of size 10, measured from baseline 92.
    EXPECT_DOUBLE_EQ(words[0]->yMin, 92 - 9.5);
    EXPECT_DOUBLE_EQ(words[0]->yMax, 92 + 3.5);
    EXPECT_EQ(words[0]->fontCode, "f10");
}

TEST(TextWordGeometry, BackwardsWordsGetOrderedBoxes) {
    Driver d;
    // A negative advance of 5 from 300 still yields xMin 295 below xMax 300.
    d.chr(300, 700, -5, 'a');
    d.finish();
    auto words = poolWords(d.page, 0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_DOUBLE_EQ(words[0]->xMin, 295);
    EXPECT_DOUBLE_EQ(words[0]->xMax, 300);
}

TEST(TextWordGeometry, ZeroSizeFontGivesOnePointWideWords) {
    // A zero font matrix reads as rotation 3, so the word's height is across
    // x: one point from the baseline.
    Driver d;
    // At size 0 with no advance each character becomes its own word in pool 3, whose baseline is
    // the user x, 100 for the first.
    d.setSize(0);
    d.chr(100, 700, 0, 'a');
    d.chr(105, 700, 0, 'b');
    d.finish();
    auto words = poolWords(d.page, 3);
    ASSERT_EQ(words.size(), 2u);
    for (const TextWord *w : words) {
        EXPECT_DOUBLE_EQ(w->xMin, w->base);
        EXPECT_DOUBLE_EQ(w->xMax, w->base + 1);
    }
    EXPECT_DOUBLE_EQ(words[0]->base, 100);
}

// Large drawings and posters keep their text in every corner.
TEST(TextPageLimits, LargePagesKeepTextInEveryCorner) {
    for (double side : {2000.0, 3000.0, 14400.0}) {
        SCOPED_TRACE(side);
        // Each side gives a square page whose size the page keeps unchanged. Each character is
        // closed as a word of its own.
        Driver d(side, side);
        EXPECT_DOUBLE_EQ(d.page.pageWidth, side);
        EXPECT_DOUBLE_EQ(d.page.pageHeight, side);
        // far lies 20 short of the far edges, so the four characters sit in all four corners.
        const double far = side - 20;
        const struct { double x, y; Unicode u; } corners[] = {
            {10, far, 'a'}, {far, far, 'b'}, {10, 10, 'c'}, {far, 10, 'd'}};
        for (const auto &c : corners) {
            d.chr(c.x, c.y, 5, c.u);
            d.finish();
        }
        // All four corners must be in pool 0, none dropped as off the page.
        EXPECT_EQ(poolWords(d.page, 0).size(), 4u);
        for (Unicode u : {'a', 'b', 'c', 'd'}) {
            bool found = false;
            for (const TextWord *w : poolWords(d.page, 0)) found |= w->len == 1 && w->text[0] == u;
            EXPECT_TRUE(found) << static_cast<char>(u);
        }
    }
}

// A page larger than any the PDF format describes is cut at the largest
// one, so that its word buckets stay bounded.
TEST(TextPageLimits, PagesBeyondTheLargestFormatAreCut) {
    // The page size is cut to maxPageSize. a lands at device x 14000, y 14000 and b at x 100, y
    // 100. c lies 2e7 along x and d 2e7 down, beyond the cut, so both are dropped.
    Driver d(1e9, 1e9);
    EXPECT_DOUBLE_EQ(d.page.pageWidth, TextPage::maxPageSize);
    EXPECT_DOUBLE_EQ(d.page.pageHeight, TextPage::maxPageSize);
    d.chr(14000, 1e9 - 14000, 5, 'a');
    d.finish();
    d.chr(100, 1e9 - 100, 5, 'b');
    d.finish();
    d.chr(2e7, 1e9 - 100, 5, 'c');  // beyond x
    d.finish();
    d.chr(100, 1e9 - 2e7, 5, 'd');  // beyond y
    d.finish();
    // b's baseline falls in a lower bucket than a's, so b comes first; c and d still count in
    // charPos.
    EXPECT_EQ(joinedWords(d.page, 0), "b|a");
    EXPECT_EQ(d.page.charPos, 4);
    const TextPool &pool = *d.page.pools[0];
    // Each bucket covers 4 points of baseline with 128 spare buckets on each side, as the pool
    // test below shows, so the span stays within that plus maxPageSize / 4.
    EXPECT_LE(pool.maxBaseIdx - pool.minBaseIdx, 2 * 128 + 1 + TextPage::maxPageSize / 4);
}

TEST(TextPageLimits, TinyCharactersAreCappedUnlessKept) {
    for (bool keep : {false, true}) {
        // 200 lines of 300 size-1 characters give 60000. Without keepTiny only 50000 reach the
        // pools and nTinyChars counts all 60000. With keepTiny every character is kept and none is
        // counted.
        Driver d(612, 792, keep);
        d.setSize(1);
        int n = 0;
        for (int line = 0; line < 200; ++line)
            for (int i = 0; i < 300; ++i, ++n) d.chr(10 + i * 0.5, 780 - line * 1.2, 0.5, 'x');
        d.finish();
        int kept = 0;
        for (const TextWord *w : poolWords(d.page, 0)) kept += w->len;
        EXPECT_EQ(kept, keep ? 60000 : 50000) << "keep " << keep;
        EXPECT_EQ(d.page.nTinyChars, keep ? 0 : 60000);
        // charPos counts every character, kept or not.
        EXPECT_EQ(d.page.charPos, 60000);
    }
}

TEST(TextPageLimits, NonFiniteGeometryIsDroppedButCounted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Bad {
        double ctm[6];
        double fontSize;
    } cases[] = {
        {{nan, 0, 0, -1, 0, 792}, 10},
        {{1, 0, 0, -1, inf, 792}, 10},
        {{1e300, 0, 0, -1e300, 0, 792}, 1e300},
        {{1, 0, 0, -1, 0, 792}, inf},
    };
    for (const Bad &c : cases) {
        Driver d;
        // The bad matrix is set after the Driver's startPage, and the size is set again afterwards
        // so the page sees a font update under the new matrix.
        d.state.setCTM(c.ctm[0], c.ctm[1], c.ctm[2], c.ctm[3], c.ctm[4], c.ctm[5]);
        d.setSize(c.fontSize);
        d.chr(100, 700, 5, 'a');
        d.chr(105, 700, 5, 'b');
        d.finish();
        // No pool of any rotation may receive a word, yet both characters still advance charPos.
        for (int rot = 0; rot < 4; ++rot) EXPECT_TRUE(poolWords(d.page, rot).empty());
        EXPECT_EQ(d.page.charPos, 2);
    }
}

TEST(TextPageState, ClearAndNestedWords) {
    Driver d;
    d.page.beginWord(&d.state, 100, 700);
    d.page.beginWord(&d.state, 100, 700);  // a string inside an open word
    // The inner beginWord only raises nest to 1.
    EXPECT_EQ(d.page.nest, 1);
    d.chr(100, 700, 5, 'a');
    // This endWord closes the inner string only; curWord stays open, so b joins a.
    d.page.endWord();
    EXPECT_NE(d.page.curWord, nullptr);
    d.chr(105, 700, 5, 'b');
    d.page.endWord();
    EXPECT_EQ(d.page.curWord, nullptr);
    EXPECT_EQ(joinedWords(d.page, 0), "ab");
    // startPage resets the page: pools, charPos, fonts and the current font are cleared.
    d.page.startPage(&d.state);
    EXPECT_EQ(joinedWords(d.page, 0), "");
    EXPECT_EQ(d.page.charPos, 0);
    EXPECT_TRUE(d.page.fonts.empty());
    EXPECT_EQ(d.page.curFont, nullptr);
}

TEST(TextPageState, EmptyWordIsDestroyedAndLeavesPoolsAlone) {
    TextPage page;
    // The page is given a word with empty text. The pool must stay empty, with maxBaseIdx -1 and
    // minBaseIdx 0, so no bucket range is opened.
    page.addWord(new TextWord(0, 0, 10, 0, 10, 5, 10, U""));
    EXPECT_EQ(page.pools[0]->maxBaseIdx, -1);
    EXPECT_EQ(page.pools[0]->minBaseIdx, 0);
}

// ---- Pools -----------------------------------------------------------------

TEST(TextPoolTest, BucketsAndMargins) {
    TextPool pool;
    EXPECT_EQ(TextPool::baseIdxOf(-2), 0);  // truncation towards zero
    EXPECT_EQ(TextPool::baseIdxOf(-5), -1);
    // 92 / 4 is 23, so each bucket spans 4 points of baseline.
    EXPECT_EQ(TextPool::baseIdxOf(92), 23);
    pool.addWord(new TextWord(0, 0, 10, 80, 95, 92, 10, U"a"));
    // The first word opens a margin of 128 buckets on each side of its own.
    EXPECT_EQ(pool.minBaseIdx, 23 - 128);
    EXPECT_EQ(pool.maxBaseIdx, 23 + 128);
    pool.addWord(new TextWord(0, 0, 10, 80, 95, 1200, 10, U"b"));
    EXPECT_EQ(pool.minBaseIdx, 23 - 128);
    // Baseline 1200 is bucket 300 and widens only the top; -800 is bucket -200 and widens only the
    // bottom.
    EXPECT_EQ(pool.maxBaseIdx, 300 + 128);
    pool.addWord(new TextWord(0, 0, 10, 80, 95, -800, 10, U"c"));
    EXPECT_EQ(pool.minBaseIdx, -200 - 128);
    EXPECT_EQ(pool.maxBaseIdx, 300 + 128);
    // getBaseIdx clamps far baselines to the current range, and getPool past it returns null.
    EXPECT_EQ(pool.getBaseIdx(1e6), pool.maxBaseIdx);
    EXPECT_EQ(pool.getBaseIdx(-1e6), pool.minBaseIdx);
    ASSERT_NE(pool.getPool(23), nullptr);
    EXPECT_EQ(ascii(pool.getPool(23)), "a");
    EXPECT_EQ(ascii(pool.getPool(300)), "b");
    EXPECT_EQ(ascii(pool.getPool(-200)), "c");
    EXPECT_EQ(pool.getPool(pool.maxBaseIdx + 1), nullptr);
}

TEST(TextPoolTest, BucketsKeepPrimaryOrderLaterEqualFirst) {
    struct Case {
        int rot;
        std::vector<double> nearEdges;  // in arrival order
        const char *order;
    } cases[] = {
        {0, {10, 30, 20, 20}, "a|d|c|b"},  // the later of two equals goes first
        {0, {10, 20, 30, 40}, "a|b|c|d"},
        {2, {40, 20, 30, 10}, "a|c|b|d"},  // rotation 2 reads towards smaller x
    };
    // For rotation 0, edges 10, 30, 20, 20 file as a, d, c, b: increasing edge, with d before c at
    // 20 as the later of an equal pair. For rotation 2 they file by decreasing x: 40 a, 30 c, 20
    // b, 10 d.
    for (const Case &c : cases) {
        TextPool pool;
        char name = 'a';
        for (double e : c.nearEdges) {
            std::u32string t(1, static_cast<char32_t>(name++));
            // Every word has baseline 92, so all land in bucket 23.
            pool.addWord(new TextWord(c.rot, e - 5, e, 80, 95, 92, 10, t));
        }
        std::string got;
        for (const TextWord *w = pool.getPool(23); w; w = w->next)
            got += (got.empty() ? "" : "|") + ascii(w);
        EXPECT_EQ(got, c.order) << "rot " << c.rot;
    }
}

// ---- Real PDFs ---------------------------------------------------------------

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A font with a descriptor (ascent 0.8, descent -0.2) and 500-unit glyphs
// for codes 32..126, as /F1; further font dictionaries by resource name.
std::string fixturePdf(const std::string &content, double width = 612, double height = 792,
                       const std::map<std::string, std::string> &rawFonts = {}) {
    // Built as in the line tests, plus a page size and extra fonts, each written as an object and
    // listed under its resource name.
    testsupport::pdf_writer w;
    const int desc = w.add_object(descriptorDict("TestSans", 32));
    const int font = w.add_object(simpleFontDict("TestSans", 32, std::vector<int>(95, 500), ref(desc)));
    testsupport::pdf_page p;
    p.width = width;
    p.height = height;
    p.content = content;
    p.font_refs["F1"] = ref(font);
    for (const auto &[res, dict] : rawFonts) p.font_refs[res] = ref(w.add_object(dict));
    w.add_page(p);
    return w.bytes();
}

std::unique_ptr<TextPage> textPass(const std::string &pdf) {
    auto page = std::make_unique<TextPage>();
    // A failed pass is reported but the page is still returned; endWord closes a word the pass may
    // have left open.
    EXPECT_TRUE(runTextPassOnBytes(pdf, 1, *page));
    page->endWord();
    return page;
}

TEST(TextPassPdf, SpaceEndsAWordAndCountsInCharLen) {
    // At size 10 each glyph is 5 wide: ab spans 100 to 110, the space 110 to 115, and cd starts at
    // 115. The space ends ab and is counted in its charLen of 3.
    auto page = textPass(fixturePdf("BT /F1 10 Tf 100 700 Td (ab cd) Tj ET"));
    auto words = poolWords(*page, 0);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(ascii(words[0]), "ab");
    EXPECT_EQ(ascii(words[1]), "cd");
    EXPECT_EQ(words[0]->charLen, 3);
    EXPECT_DOUBLE_EQ(words[0]->xMin, 100);
    EXPECT_DOUBLE_EQ(words[0]->xMax, 110);
    // With a descriptor the box uses its 0.8 and 0.2, giving 84 to 94 around baseline 92, not the
    // 0.95 and 0.35 used without a font record.
    EXPECT_DOUBLE_EQ(words[0]->yMin, 92 - 8);
    EXPECT_DOUBLE_EQ(words[0]->yMax, 92 + 2);
    EXPECT_DOUBLE_EQ(words[0]->base, 92);
    EXPECT_DOUBLE_EQ(words[1]->xMin, 115);
    EXPECT_DOUBLE_EQ(words[0]->fontSize, 10);
}

TEST(TextPassPdf, CharacterSpacingDecidesBreaks) {
    struct Case {
        const char *tc;
        const char *words;
    } cases[] = {{"0.9", "ab"}, {"1.1", "a|b"}, {"-1.9", "ab"}, {"-2.1", "a|b"}};
    // Tc adds to each advance at size 10. 0.9 and 1.1 fall either side of the break after a gap of
    // 1 seen in gap010. -1.9 and -2.1 fall either side of the back step seen in backstep019 and
    // backstep025.
    for (const Case &c : cases) {
        auto page = textPass(fixturePdf(std::string("BT /F1 10 Tf ") + c.tc + " Tc 100 700 Td (ab) Tj ET"));
        EXPECT_EQ(joinedWords(*page, 0), c.words) << "Tc " << c.tc;
    }
}

struct RotCase {
    const char *tm;
    int rot;
    double xMin, xMax, yMin, yMax, base;
};

void PrintTo(const RotCase &c, std::ostream *os) { *os << "rot " << c.rot; }

class RotationTest : public ::testing::TestWithParam<RotCase> {};

TEST_P(RotationTest, WordLandsInItsPoolWithItsBox) {
    const RotCase &c = GetParam();
    // The Tm sets the direction and origin, and the word must appear only in the pool of its
    // rotation, with the listed box and baseline.
    auto page = textPass(fixturePdf(std::string("BT /F1 10 Tf ") + c.tm + " Tm (ab) Tj ET"));
    for (int r = 0; r < 4; ++r) {
        auto words = poolWords(*page, r);
        if (r != c.rot) {
            EXPECT_TRUE(words.empty()) << "pool " << r;
            continue;
        }
        ASSERT_EQ(words.size(), 1u);
        const TextWord *w = words[0];
        EXPECT_EQ(w->rot, c.rot);
        EXPECT_EQ(ascii(w), "ab");
        EXPECT_NEAR(w->xMin, c.xMin, 1e-9);
        EXPECT_NEAR(w->xMax, c.xMax, 1e-9);
        EXPECT_NEAR(w->yMin, c.yMin, 1e-9);
        EXPECT_NEAR(w->yMax, c.yMax, 1e-9);
        // For rotation 1 the baseline is x = 100 and the box runs 98 to 108 across it, descent to
        // the left and ascent to the right. Along y it runs from 792 - 700 = 92 over two 5-point
        // glyphs to 102.
        EXPECT_NEAR(w->base, c.base, 1e-9);
    }
}

// Start (100, 700) or (300, ...) in PDF space; device y = 792 - y.
INSTANTIATE_TEST_SUITE_P(Rotations, RotationTest,
                         ::testing::Values(RotCase{"1 0 0 1 100 700", 0, 100, 110, 84, 94, 92},
                                           RotCase{"0 -1 1 0 100 700", 1, 98, 108, 92, 102, 100},
                                           RotCase{"-1 0 0 -1 300 700", 2, 290, 300, 90, 100, 92},
                                           RotCase{"0 1 -1 0 300 500", 3, 292, 302, 282, 292, 300}),
                         [](const ::testing::TestParamInfo<RotCase> &i) { return "rot" + std::to_string(i.param.rot); });

TEST(TextPassPdf, BackwardsTextGivesOneWordPerCharacter) {
    // -1 0 0 1 mirrors x, so the glyphs run from 300 towards smaller x. Each character becomes its
    // own word, and pool order is c, b, a.
    auto page = textPass(fixturePdf("BT /F1 10 Tf -1 0 0 1 300 700 Tm (abc) Tj ET"));
    auto words = poolWords(*page, 0);
    EXPECT_EQ(joinedWords(*page, 0), "c|b|a");
    for (const TextWord *w : words) EXPECT_LT(w->xMin, w->xMax);
}

TEST(TextPassPdf, OverlappingGlyphsBreakAroundTheOverlap) {
    // "A" is 0.5 point wide, so "B" starts on it; "C" follows "B" closely.
    for (int aWidth : {50, 500}) {
        // F2 gives A a width of 50 or 500 thousandths, and B and C 500 each.
        const std::string f2 = simpleFontDict("Helvetica", 65, {aWidth, 500, 500});
        auto page = textPass(fixturePdf("BT /F2 10 Tf 100 700 Td (ABC) Tj ET", 612, 792, {{"F2", f2}}));
        // The narrow A yields three words, the normal one a single word.
        EXPECT_EQ(joinedWords(*page, 0), aWidth == 50 ? "A|B|C" : "ABC");
    }
}

TEST(TextPassPdf, LigatureFromToUnicode) {
    testsupport::pdf_writer w;
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Lig def "
        "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <66> <006600660069> "
        "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    // The ToUnicode CMap maps the single code to three characters; the font gives that code width
    // 900, 9 points at size 10.
    const int cm = w.add_stream("", cmap);
    const int font = w.add_object(simpleFontDict("Helvetica", 102, {900}, "", "/ToUnicode " + ref(cm) + " "));
    testsupport::pdf_page p;
    p.content = "BT /F1 10 Tf 100 700 Td (f) Tj ET";
    p.font_refs["F1"] = ref(font);
    w.add_page(p);
    auto page = textPass(w.bytes());
    auto words = poolWords(*page, 0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(ascii(words[0]), "ffi");
    EXPECT_NEAR(words[0]->edge[1], 103, 1e-9);
    EXPECT_NEAR(words[0]->edge[3], 109, 1e-9);
    // The three characters share the advance in thirds, but they come from one code, so charLen is
    // 1.
    EXPECT_EQ(words[0]->charLen, 1);
}

// One glyph at `code`; the other codes keep the standard encoding's names
// and have width 0.
std::string type3Font(int code, const std::string &glyph, int width, const std::string &fontMatrix,
                      int procRef) {
    // The Differences array names the glyph at code. FirstChar, LastChar and Widths cover only
    // that code, and CharProcs points at the glyph's proc stream.
    const std::string c = std::to_string(code);
    return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [" + fontMatrix +
           "] /CharProcs << /" + glyph + " " + ref(procRef) + " >> /Encoding << /Type /Encoding /Differences [" +
           c + " /" + glyph + "] >> /FirstChar " + c + " /LastChar " + c + " /Widths [" +
           std::to_string(width) + "] /Resources << >> >>";
}

TEST(TextPassPdf, Type3FontSizeComesFromATypicalGlyph) {
    struct Case {
        int code;
        const char *glyph;
        int width;
        const char *matrix;
        double size;
    } cases[] = {
        {109, "m", 300, "0.001 0 0 0.001 0 0", 5},   // 10 * 0.3 / 0.6
        {65, "x", 400, "0.001 0 0 0.001 0 0", 8},    // first one-letter name: 10 * 0.4 / 0.5
        {109, "m", 600, "0.001 0 0 0.002 0 0", 20},  // and the matrix's aspect
        {97, "a1", 250, "0.001 0 0 0.001 0 0", 5},   // any named glyph: 10 * 0.25 * 2
        {97, "m", 300, "0.001 0 0 0.001 0 0", 6},    // the last "m" (code 109) has no width
    };
    for (const Case &c : cases) {
        testsupport::pdf_writer w;
        // The glyph procedure only sets its width with d0.
        const int proc = w.add_stream("", std::to_string(c.width) + " 0 d0");
        const int font = w.add_object(type3Font(c.code, c.glyph, c.width, c.matrix, proc));
        testsupport::pdf_page p;
        const std::string ch(1, static_cast<char>(c.code));
        p.content = "BT /T3 10 Tf 100 700 Td (" + ch + ch + ") Tj ET";
        p.font_refs["T3"] = ref(font);
        w.add_page(p);
        auto page = textPass(w.bytes());
        // curFontSize is the size left after the pass, and every word below must carry the same
        // value.
        EXPECT_NEAR(page->curFontSize, c.size, 1e-9) << c.glyph << " " << c.matrix;
        int chars = 0;
        for (int r = 0; r < 4; ++r)
            for (const TextWord *word : poolWords(*page, r)) {
                EXPECT_NEAR(word->fontSize, c.size, 1e-9);
                // Both characters must land in pool 0 whatever the Type3 matrix.
                EXPECT_EQ(r, 0);
                chars += word->len;
            }
        EXPECT_EQ(chars, 2) << c.glyph;
    }
}

TEST(TextPassPdf, FormFontsFreedAndReallocatedStayApart) {
    // Each form has its own font; the library frees a form's fonts after the
    // form, so a later font may reuse the address.
    testsupport::pdf_writer w;
    std::string xobjects;
    const char *bases[] = {"Times-Roman", "Courier", "Helvetica", "Symbol"};
    std::string content;
    // Four form XObjects, each with its own Type1 font, at x 100, 200, 300 and 400, drawn one
    // after another by the page content.
    for (int i = 0; i < 4; ++i) {
        const int f = w.add_object(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + bases[i] + " >>");
        const int x = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F "
                                       + ref(f) + " >> >>",
                                   "BT /F 10 Tf " + std::to_string(100 + 100 * i) + " 700 Td (ab) Tj ET");
        xobjects += "/X" + std::to_string(i) + " " + ref(x) + " ";
        content += "/X" + std::to_string(i) + " Do ";
    }
    testsupport::pdf_page p;
    p.content = content;
    p.extra_resources = "/XObject << " + xobjects + ">>";
    w.add_page(p);
    auto page = textPass(w.bytes());
    auto words = poolWords(*page, 0);
    ASSERT_EQ(words.size(), 4u);
    const char *codes[] = {"f20", "f30", "f10", "f40"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(words[i]->fontCode, codes[i]) << bases[i];
        // Words from different forms must never share a font record, even where the library reuses
        // a freed font's address.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(words[i]->font, words[j]->font);
    }
    // Plus the record of "no font" that the state has between the forms.
    int withFont = 0;
    // Counts the records that have a font; the four forms must give exactly four.
    for (const auto &f : page->fonts) withFont += f->hasFont;
    EXPECT_EQ(withFont, 4);
}

TEST(TextPassPdf, DegenerateMatricesNeverCrash) {
    // The cases are a zero text matrix, a huge scale in both cm and Tm, size 0, and a zero CTM.
    const char *contents[] = {
        "BT /F1 10 Tf 0 0 0 0 0 0 Tm (ab) Tj ET",
        "1000000000000000000000000000000000000000 0 0 1000000000000000000000000000000000000000 0 0 cm "
        "BT /F1 10 Tf 1000000000000000000000000000000000000000 0 0 1 0 0 Tm (ab) Tj ET",
        "BT /F1 0 Tf 100 700 Td (ab) Tj ET",
        "0 0 0 0 0 0 cm BT /F1 10 Tf 100 700 Td (ab) Tj ET",
    };
    for (const char *c : contents) {
        auto page = textPass(fixturePdf(c));
        for (int r = 0; r < 4; ++r) {
            const TextPool &pool = *page->pools[r];
            // Whatever the input, the bucket span stays within 2 * 128 + 1 + 1583 / 4 and every
            // box is finite.
            EXPECT_LE(pool.maxBaseIdx - pool.minBaseIdx, 2 * 128 + 1 + 1583 / 4) << c;
            for (const TextWord *w : poolWords(*page, r)) {
                EXPECT_TRUE(std::isfinite(w->xMin) && std::isfinite(w->xMax) && std::isfinite(w->yMin) &&
                            std::isfinite(w->yMax) && std::isfinite(w->base))
                    << c;
            }
        }
    }
}

TEST(TextPassPdf, StringStartingFarOffThePageKeepsItsTextInOneWord) {
    // The text rise brings the glyphs back onto the page; only the string's
    // start lies a billion points away.
    auto page = textPass(fixturePdf("BT /F1 10 Tf 100 -999999300 Td 1000000000 Ts (ab) Tj ET "
                                    "BT /F1 10 Tf 0 Ts 100 680 Td (cd) Tj ET"));
    // ab keeps both characters in one word although its string starts far off; cd is a separate
    // word.
    EXPECT_EQ(joinedWords(*page, 0), "ab|cd");
    const TextPool &pool = *page->pools[0];
    EXPECT_LE(pool.maxBaseIdx - pool.minBaseIdx, 2 * 128 + 1 + 1583 / 4);
    // Every baseline lies within 1583 of zero.
    for (const TextWord *w : poolWords(*page, 0)) EXPECT_LT(std::fabs(w->base), 1583);
}

TEST(TextPassDevice, RefusesMissingFilesAndPages) {
    TextPage page;
    // The cases are a file that does not open, then a page past the last, then page 1 of the same
    // one-page file, which succeeds.
    EXPECT_FALSE(runTextPass("/nonexistent/file.pdf", 1, page));
    EXPECT_FALSE(runTextPassOnBytes(fixturePdf("BT ET"), 2, page));
    EXPECT_TRUE(runTextPassOnBytes(fixturePdf("BT ET"), 1, page));
}

}  // namespace
