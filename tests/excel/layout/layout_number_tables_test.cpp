// Tables whose cells hold rows (of numbers, of a table, or more text than a
// cell holds) are given up during page coalescing; other tables keep their
// cells.
#include "layout_test_util.h"

#include "NumberColumnTables.h"
#include "TextPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace layouttest;

namespace {

// A word of a table cell: its text, its left end and its baseline, points.
struct CellText {
    std::u32string text;
    double x, base;
    int cell = 0;   // of the two-by-two table below
};

struct NumberCase {
    const char *name;
    std::vector<CellText> words;
    bool givenUp;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class NumberColumns : public ::testing::TestWithParam<NumberCase> {
protected:
    // Held by pointer: the store's destructor may throw.
    std::unique_ptr<pdf_uline_processor> store = std::make_unique<pdf_uline_processor>(1);
};

TEST_P(NumberColumns, GiveUpTheTableOnlyForRowsInACell) {
    // Cells 0 and 1 are 200 points tall, cells 2 and 3 20 points.
    drawGrid(*store, {100, 300, 320}, {100, 300, 500});
    store->tableBuilding();
    ASSERT_EQ(store->table(1)->id, 1);
    TextPage page;
    std::vector<TextWord *> words;
    for (const CellText &t : GetParam().words) {
        const auto &cell = store->table(1)->cells.at(static_cast<size_t>(t.cell));
        const double x = cell.xMin + t.x, base = cell.yMin + t.base;
        words.push_back(new TextWord(0, x, x + 6 * t.text.size(), base - ascent * 10, base + descent * 10, base, 10, t.text));
        page.addWord(words.back());
    }
    page.coalesce();
    EXPECT_EQ(store->table(1)->id, GetParam().givenUp ? 0 : 1);
    for (const TextWord *w : words) EXPECT_EQ(w->cellId == 0, GetParam().givenUp) << GetParam().name;
    for (const TextBlock *b : page.blocks)
        for (const TextLine *l = b->lines; l; l = l->next) EXPECT_EQ(l->cellId == 0, GetParam().givenUp);
}

// Eight rows of one word each in cell 0: seven of 30 characters, the last
// of `last` characters `c`.
std::vector<CellText> longRows(size_t last, char32_t c = U'x') {
    std::vector<CellText> rows;
    for (int k = 0; k < 8; ++k) rows.push_back({std::u32string(k < 7 ? 30 : last, k < 7 ? U'x' : c), 2, 20 + 14.0 * k});
    return rows;
}

const NumberCase numberCases[] = {
    {"TwoNumberRows", {{U"12", 10, 20}, {U"34", 10, 34}}, true},
    {"OneNumberRow", {{U"12", 10, 20}}, false},
    {"NumberRowAndTextRow", {{U"12", 10, 20}, {U"Total", 10, 34}}, false},
    {"TwoNumbersOnOneRow", {{U"12", 10, 20}, {U"34", 100, 20}}, false},
    {"BaselinesWithinReachAreOneRow", {{U"12", 10, 20}, {U"34", 100, 26.5}}, false},
    {"SignsAndSeparators", {{U"(1,234.50)", 10, 20}, {U"\u22125%", 10, 34}, {U"$40", 10, 48}}, true},
    {"RowOfSeveralNumberWords", {{U"12", 10, 20}, {U"%", 40, 20}, {U"+7", 10, 34}}, true},
    {"RowsOfSignsWithoutDigits", {{U"-", 10, 20}, {U"--", 10, 34}}, false},
    {"LettersInANumberRow", {{U"12", 10, 20}, {U"3a", 10, 34}}, false},
    {"OneNumberRowInEachOfTwoCells", {{U"12", 10, 20, 0}, {U"34", 10, 20, 1}}, false},
    // Rows of a table inside one cell: a column gap (1.5 font sizes) at one
    // place in consecutive rows, or figures after labels at one place.
    {"LabelsAndFiguresAtAColumnGap", {{U"years", 10, 20}, {U"3100000", 100, 20}, {U"years", 10, 34}, {U"3107919", 100, 34}}, true},
    {"ColumnGapsAtDifferentPlaces", {{U"ab", 10, 20}, {U"cd", 100, 20}, {U"abcdefghijklmnopqrst", 10, 34}, {U"cd", 160, 34}}, false},
    {"GapUnderAColumnGap", {{U"ab", 10, 20}, {U"cd", 100, 20}, {U"abcdefghij", 10, 34}, {U"cd", 90, 34}}, true},
    {"WordsJustCloserThanAColumnGap", {{U"ab", 10, 20}, {U"cd", 36.9, 20}, {U"ab", 10, 34}, {U"cd", 36.9, 34}}, false},
    {"OneRowAtAColumnGap", {{U"Age", 10, 20}, {U"Total", 100, 20}}, false},
    {"FiguresEndingAtOnePlace", {{U"Men", 10, 20}, {U"45", 36, 20}, {U"Women", 10, 34}, {U"5", 42, 34}}, true},
    {"FiguresAtDifferentPlaces", {{U"Men", 10, 20}, {U"45", 36, 20}, {U"Women", 10, 34}, {U"5", 48, 34}}, false},
    {"FigureAfterAFigureIsNoLabel", {{U"12", 10, 20}, {U"45", 36, 20}, {U"Men", 10, 34}, {U"45", 36, 34}}, false},
    {"WrappedText", {{U"a", 10, 20}, {U"book", 20, 20}, {U"of", 10, 34}, {U"accounts", 28, 34}}, false},
    // 7 rows of 30 characters and one of 31 or 32, two blanks between rows.
    {"JoinedTextOf255Characters", longRows(31), false},
    {"JoinedTextOf256Characters", longRows(32), true},
    // 255 codes, but "<=" for each of the last row's 31.
    {"JoinedTextSpeltLongerThanItsCodes", longRows(31, U'\u2264'), true},
    {"JoinedTextOfDecompositions", longRows(31, U'\u2474'), true},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberColumns, ::testing::ValuesIn(numberCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NumberColumnTables, NumberCharacters) {
    for (char32_t u : std::u32string(U"0123456789.,%$+-()\u2212")) EXPECT_TRUE(textlayer::isNumberChar(u)) << u;
    for (char32_t u : std::u32string(U" aE/:\u2013*")) EXPECT_FALSE(textlayer::isNumberChar(u)) << u;
}

}  // namespace
