// Tables whose cells hold columns of numbers are given up during page
// coalescing; other tables keep their cells.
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
    // `x` and `base` are offsets from the cell's xMin and yMin, not page positions.
    std::u32string text;
    double x, base;
    int cell = 0;   // of the two-by-two table below
};

// `givenUp` is the expected outcome: the table's id set to 0 and every cellId cleared.
struct NumberCase {
    const char *name;
    std::vector<CellText> words;
    bool givenUp;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

// Each case gets its own store, made with argument 1 before the grid is drawn.
class NumberColumns : public ::testing::TestWithParam<NumberCase> {
protected:
    // Held by pointer: the store's destructor may throw.
    std::unique_ptr<pdf_uline_processor> store = std::make_unique<pdf_uline_processor>(1);
};

TEST_P(NumberColumns, GiveUpTheTableOnlyForTwoNumberRowsInACell) {
    // Cells 0 and 1 are 200 points tall, cells 2 and 3 20 points.
    drawGrid(*store, {100, 300, 320}, {100, 300, 500});
    store->tableBuilding();
    // The table has id 1 before coalescing; the checks after coalescing read whether it became 0.
    ASSERT_EQ(store->table(1)->id, 1);
    TextPage page;
    std::vector<TextWord *> words;
    for (const CellText &t : GetParam().words) {
        const auto &cell = store->table(1)->cells.at(static_cast<size_t>(t.cell));
        const double x = cell.xMin + t.x, base = cell.yMin + t.base;
        // Each character is 6 points wide at size 10, so "12" at offset 10 spans 10 to 22 inside
        // its cell.
        words.push_back(new TextWord(0, x, x + 6 * t.text.size(), base - ascent * 10, base + descent * 10, base, 10, t.text));
        page.addWord(words.back());
    }
    page.coalesce();
    EXPECT_EQ(store->table(1)->id, GetParam().givenUp ? 0 : 1);
    // A word keeps a nonzero cellId exactly when the table is kept.
    for (const TextWord *w : words) EXPECT_EQ(w->cellId == 0, GetParam().givenUp) << GetParam().name;
    for (const TextBlock *b : page.blocks)
        for (const TextLine *l = b->lines; l; l = l->next) EXPECT_EQ(l->cellId == 0, GetParam().givenUp);
}

// Rows at offsets 20 and 34 are 14 points apart and count as two rows; 20 and 26.5, 6.5 apart,
// count as one.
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
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberColumns, ::testing::ValuesIn(numberCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NumberColumnTables, NumberCharacters) {
    // Digits, separators, signs, brackets, percent, dollar and the minus sign are number
    // characters; blanks, letters, slash, colon, the en dash and asterisk are not.
    for (char32_t u : std::u32string(U"0123456789.,%$+-()\u2212")) EXPECT_TRUE(textlayer::isNumberChar(u)) << u;
    for (char32_t u : std::u32string(U" aE/:\u2013*")) EXPECT_FALSE(textlayer::isNumberChar(u)) << u;
}

}  // namespace
