// The indexed line builder against the straightforward one on many small
// random blocks: crowded spots, copies, column groups, table cells, all four
// rotations, a stray word of another rotation and NaN edges now and then.
// Every line and word must come out the same, field by field.
#include "text_block_reference.h"
#include "text_test_util.h"

#include "TextBlock.h"
#include "TextFontInfo.h"
#include "TextLine.h"
#include "TextWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace textlayer;

namespace {

struct WordPlan {
    int rot;
    double xMin, xMax, yMin, yMax, base, fontSize;
    std::u32string text;
    int font;  // index into the fonts, -1 for none
    int charPos, charLen, colGroupId, cellId;
};

class RandomBlocks {
public:
    explicit RandomBlocks(unsigned seed) : rng(seed) {}

    std::vector<WordPlan> block(int rot, int n) {
        std::vector<WordPlan> out;
        const double sizes[] = {4, 8, 10, 10, 26, 30};
        const char32_t *texts[] = {U"a", U"b", U"ab", U"x", U"abc"};
        int charPos = 0;
        for (int i = 0; i < n; ++i) {
            WordPlan s;
            if (!out.empty() && pick(4) == 0) {
                // A copy of an earlier word, a little off.
                s = out[static_cast<size_t>(pick(static_cast<int>(out.size())))];
                const double j = (pick(5) - 2) * 0.04 * s.fontSize;
                s.xMin += j;
                s.xMax += j;
                s.yMin += (pick(5) - 2) * 0.05 * s.fontSize;
                s.yMax = s.yMin + (out.back().yMax - out.back().yMin);
            } else {
                s.rot = pick(12) == 0 ? (rot + 1 + pick(3)) % 4 : rot;
                s.fontSize = sizes[pick(6)];
                s.text = texts[pick(5)];
                const double nearEdge = 100 + pick(24) * 0.75;
                const double width = pick(5) * 2.5;
                const double base = 100 + pick(14) * 0.9;
                const double ascent = 0.8 * s.fontSize, descent = 0.2 * s.fontSize;
                s.base = base;
                switch (s.rot) {
                case 0:
                    s.xMin = nearEdge, s.xMax = nearEdge + width;
                    s.yMin = base - ascent, s.yMax = base + descent;
                    break;
                case 1:
                    s.yMin = nearEdge, s.yMax = nearEdge + width;
                    s.xMin = base - descent, s.xMax = base + ascent;
                    break;
                case 2:
                    s.xMax = nearEdge, s.xMin = nearEdge - width;
                    s.yMin = base - descent, s.yMax = base + ascent;
                    break;
                default:
                    s.yMax = nearEdge, s.yMin = nearEdge - width;
                    s.xMin = base - ascent, s.xMax = base + descent;
                    break;
                }
                s.font = pick(3) - 1;
                s.colGroupId = pick(4) < 2 ? 0 : pick(3);
                s.cellId = pick(4) == 0 ? 10001 + pick(2) : 0;
            }
            if (pick(50) == 0) s.xMin = std::numeric_limits<double>::quiet_NaN();
            s.charLen = static_cast<int>(s.text.size()) + pick(2);
            s.charPos = pick(3) == 0 ? charPos + 7 : charPos;
            charPos = s.charPos + s.charLen;
            out.push_back(s);
        }
        return out;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::mt19937 rng;
};

std::unique_ptr<TextBlock> makeBlock(int rot, const std::vector<WordPlan> &plans,
                                     const std::vector<std::unique_ptr<TextFontInfo>> &fonts) {
    auto blk = std::make_unique<TextBlock>(nullptr, rot);
    for (const WordPlan &s : plans) {
        TextFontInfo *font = s.font < 0 ? nullptr : fonts[static_cast<size_t>(s.font)].get();
        auto *w = new TextWord(s.rot, s.xMin, s.xMax, s.yMin, s.yMax, s.base, s.fontSize, s.text,
                               font, s.charPos);
        w->charLen = s.charLen;
        w->colGroupId = s.colGroupId;
        w->cellId = s.cellId;
        blk->addWord(w);
    }
    return blk;
}

void add(std::string &out, double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " %a", v);
    out += buf;
}

// Everything line building decides about one line, exactly (hexadecimal
// doubles).
std::string describeLine(const TextLine *l) {
    std::string out;
    out += "line rot=" + std::to_string(l->rot) + " cell=" + std::to_string(l->cellId) +
           " group=" + std::to_string(l->colGroupId) + " text=" + texttest::ascii(l) + " box";
    for (double v : {l->xMin, l->xMax, l->yMin, l->yMax, l->base}) add(out, v);
    out += "\n";
    for (const TextWord *w = l->words; w; w = w->next) {
        out += "  word " + texttest::ascii(w) + " rot=" + std::to_string(w->rot) +
               " pos=" + std::to_string(w->charPos) + " bytes=" + std::to_string(w->charLen) +
               " space=" + std::to_string(w->spaceAfter) + " group=" +
               std::to_string(w->colGroupId) + " cell=" + std::to_string(w->cellId) + " font=" +
               std::to_string(reinterpret_cast<uintptr_t>(w->font) != 0) + " box";
        for (double v : {w->xMin, w->xMax, w->yMin, w->yMax, w->base, w->fontSize}) add(out, v);
        for (int i = 0; i <= w->len; ++i) add(out, w->edge[static_cast<size_t>(i)]);
        out += "\n";
    }
    return out;
}

std::string describe(const TextBlock &blk) {
    std::string out;
    for (const TextLine *l = blk.lines; l; l = l->next) out += describeLine(l);
    return out;
}

TEST(TextBlockIndex, SameLinesAsTheFullSearch) {
    std::vector<std::unique_ptr<TextFontInfo>> fonts;
    fonts.push_back(std::make_unique<TextFontInfo>(nullptr));
    fonts.push_back(std::make_unique<TextFontInfo>(nullptr));
    int copiesDropped = 0, multiWordLines = 0;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        RandomBlocks gen(seed);
        const int rot = static_cast<int>(seed % 4);
        const int n = seed % 50 == 0 ? 400 : 1 + static_cast<int>(seed % 40);
        const std::vector<WordPlan> plans = gen.block(rot, n);
        auto indexed = makeBlock(rot, plans, fonts);
        auto reference = makeBlock(rot, plans, fonts);
        indexed->coalesce();
        texttest::referenceBlockCoalesce(*reference);
        const std::string got = describe(*indexed), want = describe(*reference);
        ASSERT_EQ(got, want) << "seed " << seed;
        EXPECT_TRUE(indexed->pool->isEmpty());
        int words = 0;
        for (const TextLine *l = indexed->lines; l; l = l->next) {
            int inLine = 0;
            for (const TextWord *w = l->words; w; w = w->next) ++inLine;
            words += inLine;
            multiWordLines += inLine > 1;
        }
        copiesDropped += n - words;
    }
    // The cases exercise what they are meant to.
    EXPECT_GT(copiesDropped, 1000);
    EXPECT_GT(multiWordLines, 1000);
}

// Blocks of n one-glyph lines (each glyph too far back to continue another)
// in three bands far apart: two piles in one spot, where lines tie across
// and are ordered by their left edges alone (a consistent comparison), and
// between them a band of baselines 0.3 points apart, where each line ties
// with its near neighbours only (an inconsistent one).
constexpr int bands = 3;
constexpr double bandPitch = 40;

int bandOf(const TextLine *l) { return static_cast<int>((l->base - 100 + bandPitch / 2) / bandPitch); }
bool consistentBand(int band) { return band != 1; }

std::unique_ptr<TextBlock> pileBlock(int n) {
    auto blk = std::make_unique<TextBlock>(nullptr, 0);
    for (int i = 0; i < n; ++i) {
        const int band = i % bands;
        const double x = 100 + ((i * 7919) % 997) * 0.0005;
        const double base = 100 + band * bandPitch + (consistentBand(band) ? 0 : (i * 31 % 29) * 0.3);
        const std::u32string text(1, static_cast<char32_t>(0x4E00 + i));
        blk->addWord(new TextWord(0, x, x + 5, base - 8, base + 2, base, 10, text, nullptr, 2 * i));
    }
    return blk;
}

std::vector<std::string> lineSet(const TextBlock &blk) {
    std::vector<std::string> out;
    for (const TextLine *l = blk.lines; l; l = l->next) out.push_back(describeLine(l));
    std::sort(out.begin(), out.end());
    return out;
}

// The lines of one band, in list order.
std::string describeBand(const TextBlock &blk, int band) {
    std::string out;
    for (const TextLine *l = blk.lines; l; l = l->next)
        if (bandOf(l) == band) out += describeLine(l);
    return out;
}

TEST(TextBlockIndex, LineOrderAroundTheWalkLimit) {
    const int limit = TextBlock::maxWalkedLines;
    for (const int n : {limit - 1, limit, limit + 1, limit + 2, 2 * limit + 7}) {
        SCOPED_TRACE("lines " + std::to_string(n));
        auto got = pileBlock(n), want = pileBlock(n);
        got->coalesce();
        texttest::referenceBlockCoalesce(*want);
        ASSERT_EQ(lineSet(*got).size(), static_cast<size_t>(n));
        if (n <= limit) {
            // Walked: the same list, inconsistent ties included.
            EXPECT_EQ(describe(*got), describe(*want));
            continue;
        }
        // Sorted: every line and word kept...
        EXPECT_EQ(lineSet(*got), lineSet(*want));
        EXPECT_TRUE(got->pool->isEmpty());
        // ...the bands in reading order...
        int band = 0;
        for (const TextLine *l = got->lines; l; l = l->next) {
            EXPECT_GE(bandOf(l), band);
            band = bandOf(l);
        }
        // ...and where the comparison is consistent, the walk's own order.
        for (int b = 0; b < bands; ++b)
            if (consistentBand(b)) {
                EXPECT_EQ(describeBand(*got, b), describeBand(*want, b)) << "band " << b;
            }
        // The line made last stays the current line.
        ASSERT_TRUE(got->curLine && want->curLine);
        EXPECT_EQ(describeLine(got->curLine), describeLine(want->curLine));
    }
}

}  // namespace
