// No character, word or page area lost on the way to the cell: what the
// characters of real documents become in the workbook, read back by xlrd as
// the workbook's own code page declares (as a reader in any locale would).
#include "sheet_test_util.h"
#include "text_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using sheettest::Converted;
using sheettest::convert;
using sheettest::pagePdf;
using sheettest::textAt;
using testsupport::text_reading;

std::string utf8(const std::u32string &text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One line of 12-point text at (72, 700) in a Helvetica whose codes from 128
// up show, through a ToUnicode table, the line's characters outside
// printable ASCII; every glyph is 556/1000 wide, the space 278.
std::string unicodeLinePdf(const std::u32string &line) {
    std::map<char32_t, int> codes;
    std::string shown, map;
    for (char32_t c : line) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
            continue;
        }
        auto [at, added] = codes.emplace(c, 0x80 + static_cast<int>(codes.size()));
        if (added) {
            char entry[32];
            const unsigned u = static_cast<unsigned>(c);
            if (u < 0x10000)
                std::snprintf(entry, sizeof entry, "<%02X> <%04X> ", at->second, u);
            else  // as a surrogate pair
                std::snprintf(entry, sizeof entry, "<%02X> <%04X%04X> ", at->second, 0xD800 + ((u - 0x10000) >> 10),
                              0xDC00 + ((u - 0x10000) & 0x3FF));
            map += entry;
        }
        shown += static_cast<char>(at->second);
    }
    testsupport::pdf_writer w;
    const int cmap = w.add_stream(
        "", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Cells def "
            "1 begincodespacerange <00> <FF> endcodespacerange " +
                std::to_string(codes.size()) + " beginbfchar " + map +
                "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
    std::vector<int> widths(224, 556);
    widths[0] = 278;
    const int font = w.add_object(texttest::simpleFontDict("Helvetica", 32, widths, "",
                                                           "/ToUnicode " + std::to_string(cmap) + " 0 R "));
    testsupport::pdf_page p;
    p.content = "BT /F1 12 Tf 72 700 Td " + testsupport::pdf_literal(shown) + " Tj ET\n";
    p.font_refs["F1"] = std::to_string(font) + " 0 R";
    w.add_page(p);
    return w.bytes();
}

std::string show(const Converted &c) { return c.ok ? c.sheet().dump() : c.complaint; }

// The cell at (0, 0) is the number `value`, or else the label `text`.
void expectFirstCell(const Converted &c, bool number, const std::string &text, double value) {
    ASSERT_TRUE(c.ok) << c.complaint;
    const auto cell = c.cell(0, 0);
    ASSERT_FALSE(cell.is_null()) << show(c);
    if (number) {
        ASSERT_EQ(cell["type"], "number") << show(c);
        EXPECT_DOUBLE_EQ(cell["value"].get<double>(), value);
    } else {
        ASSERT_EQ(cell["type"], "text") << show(c);
        EXPECT_EQ(cell["value"], text);
    }
}

struct CharCase {
    const char *name;
    std::u32string line;
    bool number;
    std::u32string text;  // the label's text
    double value = 0;     // the number's value
};

void PrintTo(const CharCase &c, std::ostream *os) { *os << c.name; }

class CellCharacters : public ::testing::TestWithParam<CharCase> {};

TEST_P(CellCharacters, ReachTheCellAsTheyRead) {
    const CharCase &c = GetParam();
    const Converted out = convert(unicodeLinePdf(c.line), false, 0, text_reading::as_declared);
    ASSERT_TRUE(out.ok) << out.complaint;
    EXPECT_EQ(out.book["codepage"], 1252);
    expectFirstCell(out, c.number, utf8(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CellCharacters,
    ::testing::Values(
        CharCase{"EuroPrice", U"€12.50 net", false, U"€12.50 net"},
        CharCase{"EuroIsNoNumber", U"€12.50", false, U"€12.50"},
        CharCase{"EmDash", U"a—b", false, U"a—b"},
        CharCase{"DashPlaceholder", U"—", false, U"—"},
        CharCase{"EnDashRange", U"45–54", false, U"45–54"},
        CharCase{"CurlyQuotes", U"‘x’ “y”", false, U"‘x’ “y”"},
        CharCase{"Bullet", U"• item", false, U"• item"},
        CharCase{"Ellipsis", U"x…", false, U"x…"},
        CharCase{"TradeMark", U"Brand™", false, U"Brand™"},
        CharCase{"RestOfTheCodePage", U"Œuvre œ Š š Ž ž Ÿ ƒ ˆ ˜ ‹ › „ ‚ † ‡ ‰", false,
                 U"Œuvre œ Š š Ž ž Ÿ ƒ ˆ ˜ ‹ › „ ‚ † ‡ ‰"},
        CharCase{"AtLeast", U"≥85", false, U">=85"},
        CharCase{"AtMost", U"≤24,999", false, U"<=24,999"},
        CharCase{"MinusSign", U"−3", true, U"", -3},
        CharCase{"Hyphens", U"co‐op non‑stop", false, U"co-op non-stop"},
        CharCase{"Ligatures", U"ﬂow baﬄe", false, U"flow baffle"},
        // A character with no spelling in the code page is lost, and what is
        // left is not read as a number.
        CharCase{"LostCharacterKeepsText", U"→85", false, U"85"},
        CharCase{"NoBreakSpaceAfterNumber", U"426\u00A0", true, U"", 426},
        CharCase{"NoBreakSpaceBetweenWords", U"Total\u00A0due", false, U"Total due"},
        CharCase{"TabBetweenWords", U"a\tb", false, U"a b"},
        // Latin letters the code page lacks are written as their plain
        // letter, and a few signs as the nearest it holds.
        CharCase{"PolishLetters", U"Wrocław Gdańsk Łódź ś ż", false, U"Wroclaw Gdansk Lódz s z"},
        CharCase{"CzechLetters", U"Plzeň řůě", false, U"Plzen rue"},
        CharCase{"HungarianLetters", U"Győr ű", false, U"Gyor u"},
        CharCase{"RomanianLetters", U"Iași Țară Ș", false, U"Iasi Tara S"},
        CharCase{"StrokedAndDotlessLetters", U"ła Ła đa Đa ħa Ħa ıa ŧa Ŧa", false,
                 U"la La da Da ha Ha ia ta Ta"},
        CharCase{"PrimesAndBars", U"5′ 6″ ―‛x‟", false, U"5' 6\" —'x\""},
        CharCase{"RespeltTextStaysText", U"1ě5", false, U"1e5"},
        // Codes stay text; quantities stay numbers.
        CharCase{"LeadingZeros", U"007", false, U"007"},
        CharCase{"ZipCode", U"02134", false, U"02134"},
        CharCase{"PartCode", U"13E1", false, U"13E1"},
        CharCase{"LowerCasePartCode", U"1e5", false, U"1e5"},
        CharCase{"Zero", U"0", true, U"", 0},
        CharCase{"Fraction", U"0.5", true, U"", 0.5},
        CharCase{"Exponent", U"1.5E+05", true, U"", 150000},
        CharCase{"Negative", U"-3", true, U"", -3},
        // Bytes the code page leaves undefined would make readers refuse
        // the workbook.
        CharCase{"UndefinedBytes", U"a\u0081b \u008Dc \u008Fd \u0090e \u009Df", false, U"ab c d e f"},
        // Compatibility forms read as their plain letters and digits, and
        // stay text.
        CharCase{"FullWidthForms", U"Total ＡＢＣ１２３", false, U"Total ABC123"},
        CharCase{"FullWidthDigitsStayText", U"１２３", false, U"123"},
        CharCase{"MathematicalLetters", U"trim(𝑝)", false, U"trim(p)"},
        CharCase{"NumeroSign", U"№5", false, U"No5"},
        CharCase{"Superscript", U"2ⁿd", false, U"2nd"},
        // Digit strings no spreadsheet number holds, and signed codes.
        CharCase{"SixteenDigits", U"1111111111111111", false, U"1111111111111111"},
        CharCase{"TwentyDigits", U"12345678901234567890", false, U"12345678901234567890"},
        CharCase{"FifteenDigits", U"123456789012345", true, U"", 123456789012345.0},
        CharCase{"SignedLeadingZeros", U"-007", false, U"-007"},
        CharCase{"SignedZipCode", U"+02134", false, U"+02134"},
        CharCase{"NegativeFraction", U"-0.5", true, U"", -0.5},
        // Control characters never reach a cell, and what is left stays
        // text; nor does a blank left in front by a lost first word.
        CharCase{"ControlCharacter", U"a\u0001b", false, U"ab"},
        CharCase{"ControlKeepsText", U"1\u00012", false, U"12"},
        CharCase{"CarriageReturn", U"\u000D2024", false, U"2024"},
        CharCase{"DeleteCharacter", U"x\u007Fy", false, U"xy"},
        CharCase{"LostFirstWord", U"\u05D0 habibi", false, U"habibi"}),
    [](const ::testing::TestParamInfo<CharCase> &i) { return std::string(i.param.name); });

// Glyphs placed one by one with small kerning offsets, as office and
// typesetting programs write them.
struct KernCase {
    const char *name;
    const char *tj;  // the TJ array, Helvetica 12
    bool number;
    const char *text;
    double value = 0;
};

void PrintTo(const KernCase &c, std::ostream *os) { *os << c.name; }

class KernedGlyphs : public ::testing::TestWithParam<KernCase> {};

TEST_P(KernedGlyphs, JoinIntoWordsAndNumbers) {
    const KernCase &c = GetParam();
    expectFirstCell(convert(pagePdf(std::string("BT /F1 12 Tf 72 700 Td ") + c.tj + " TJ ET\n")), c.number,
                    c.text, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KernedGlyphs,
    ::testing::Values(KernCase{"Word", "[(R) -20 (e) -60 (g) -60 (i) -60 (o) -60 (n)]", false, "Region"},
                      KernCase{"Number", "[(2) -10 (6) -60 (.) -60 (9)]", true, "", 26.9},
                      // A real gap between words still gives a blank.
                      KernCase{"TwoWords", "[(N) -20 (e) -60 (t) -300 (1) -60 (2)]", false, "Net 12"}),
    [](const ::testing::TestParamInfo<KernCase> &i) { return std::string(i.param.name); });

// Marked-content spans with an ActualText give the cell what the page means
// rather than the glyphs it draws: small capitals drawn as lower-case
// glyphs, a whole word, decoration the page marks as nothing, spans inside
// spans, a span without glyphs, and a text of two words.
TEST(ActualText, StandsForTheGlyphsOfItsSpan) {
    using testsupport::pdf_actual_text;
    const auto line = [](double y, const std::string &shows) {
        return "BT /F1 12 Tf 72 " + std::to_string(y) + " Td " + shows + " ET\n";
    };
    const std::string content =
        line(700, pdf_actual_text(U"I", "(i) Tj") + "(taly) Tj") +
        line(660, pdf_actual_text(U"INFORMATION", "(information) Tj")) +
        line(620, "(Total) Tj " + pdf_actual_text(U"", "(*) Tj")) +
        line(580, pdf_actual_text(U"AB", "(a) Tj " + pdf_actual_text(U"X", "(b) Tj"))) +
        line(540, pdf_actual_text(U"Z", "") + "(ok) Tj") +
        line(500, pdf_actual_text(U"NEW YORK", "(new york) Tj"));
    const Converted c = convert(pagePdf(content));
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.allText(), "Italy|INFORMATION|Total|AB|ok|NEW YORK|") << show(c);
}

TEST(LargePages, TextInAllFourCornersReachesTheSheet) {
    const double side = 3000;
    const std::string content = textAt(20, side - 30, "TopLeft") + textAt(side - 120, side - 30, "TopRight") +
                                textAt(20, 20, "BottomLeft") + textAt(side - 120, 20, "BottomRight");
    const Converted c = convert(pagePdf(content, {{"F1", "Helvetica"}}, side, side));
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.allWords(), (std::multiset<std::string>{"BottomLeft", "BottomRight", "TopLeft", "TopRight"}))
        << show(c);
}

}  // namespace
