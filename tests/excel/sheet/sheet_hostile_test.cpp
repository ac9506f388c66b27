// Pages a worksheet cannot show as they are: too many lines or columns,
// characters beyond Latin-1, nothing to show, no text encoding. Each gives a
// valid sheet (or none, when the library has no text encoding), keeps its
// text, and never crashes.
#include "sheet_test_util.h"

#include <GlobalParams.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using sheettest::Converted;
using sheettest::convert;
using sheettest::pagePdf;
using sheettest::textAt;

constexpr double bigPage = 1583;

std::string show(const Converted &c) { return c.ok ? c.sheet().dump().substr(0, 3000) : c.complaint; }

void expectWithinBiff5(const Converted &c) {
    for (const auto &cell : c.sheet()["cells"]) {
        EXPECT_LE(cell["row"].get<int>(), 16383);
        EXPECT_LE(cell["col"].get<int>(), 255);
    }
    for (const auto &[col, info] : c.sheet()["cols"].items()) {
        EXPECT_LE(std::stoi(col), 255);
        EXPECT_LE(info["width"].get<int>(), 255 * 256);
    }
}

// 40 columns of 250 lines. Six-point text: smaller glyphs would count as
// tiny characters, of which a page keeps only the first 50000.
TEST(SheetHostile, TenThousandLines) {
    std::string content;
    std::multiset<std::string> expected;
    for (int col = 0; col < 40; ++col) {
        for (int row = 0; row < 250; ++row) {
            const std::string w = "r" + std::to_string(row) + "c" + std::to_string(col);
            content += textAt(10 + 39 * col, 1570 - 6 * row, w, 6);
            expected.insert(w);
        }
    }
    const Converted c = convert(pagePdf(content, {{"F1", "Helvetica"}}, bigPage, bigPage));
    ASSERT_TRUE(c.ok) << c.complaint;
    expectWithinBiff5(c);
    EXPECT_EQ(c.allWords(), expected);
}

// Three hundred columns side by side: the columns beyond the last one a
// worksheet has end up in that last column, their text added to it.
TEST(SheetHostile, MoreColumnsThanASheetHas) {
    std::string content;
    std::multiset<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string w = "w" + std::to_string(i);
        content += textAt(10 + 5.2 * i, 1500, w, 1);
        expected.insert(w);
    }
    const Converted c = convert(pagePdf(content, {{"F1", "Helvetica"}}, bigPage, bigPage));
    ASSERT_TRUE(c.ok) << c.complaint;
    expectWithinBiff5(c);
    EXPECT_EQ(c.allWords(), expected) << show(c);
    EXPECT_GT(c.sheet()["ncols"].get<int>(), 200) << "the columns stay apart: " << show(c);
}

// WinAnsi bytes whose Unicode lies beyond Latin-1: typographic quotes and the
// en dash get plain spellings, the euro sign and the em dash have none.
TEST(SheetHostile, CharactersBeyondLatin1) {
    const Converted c = convert(pagePdf(textAt(72, 700, "caf\xE9 \x80 \x93q\x94 a\x96" "b \x97")));
    ASSERT_TRUE(c.ok) << c.complaint;
    const auto cell = c.cell(0, 0);
    ASSERT_FALSE(cell.is_null()) << show(c);
    // The code page's own characters beyond Latin-1 keep their bytes.
    EXPECT_EQ(cell["value"], "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D a\xE2\x80\x93"
                             "b \xE2\x80\x94");
}

TEST(SheetHostile, NothingToShowGivesAnEmptySheet) {
    const std::string vertical = "BT /F1 12 Tf 0 1 -1 0 300 300 Tm (Upwards text) Tj ET\n";
    const std::string rules = "1 w 72 700 m 372 700 l S 72 600 m 372 600 l S\n";
    for (const std::string &content : {std::string(), vertical, rules}) {
        SCOPED_TRACE(content);
        const Converted c = convert(pagePdf(content));
        ASSERT_TRUE(c.ok) << c.complaint;
        ASSERT_EQ(c.sheets, 1u);
        EXPECT_EQ(c.sheet()["name"], "Page_1");
        EXPECT_TRUE(c.sheet()["cells"].empty()) << show(c);
        EXPECT_TRUE(c.sheet()["cols"].empty()) << show(c);
    }
}

TEST(SheetHostile, NoTextEncodingNoSheet) {
    texttest::ensureGlobalParams();
    globalParams->setTextEncoding("NoSuchEncoding");
    const Converted c = convert(pagePdf(textAt(72, 700, "Hello")));
    globalParams->setTextEncoding("Latin1");
    EXPECT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.sheets, 0u);
}

TEST(SheetHostile, SheetNameCountsPagesWritten) {
    const Converted c = convert(pagePdf(textAt(72, 700, "Third")), false, 2);
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.sheet()["name"], "Page_3");
}

}  // namespace
