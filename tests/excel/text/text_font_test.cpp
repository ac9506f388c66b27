// Output font classification: the name table, the fallback lists and the
// descriptor flags, by name and on real PDF fonts.
#include "OutputFont.h"

#include "text_test_device.h"
#include "text_test_util.h"

#include "pdf_writer.h"

#include <gtest/gtest.h>

using namespace textlayer;
using namespace texttest;

namespace {

// One expected classification: the font name, the embedded font name and the descriptor flag bits
// in, and the code with its bold and italic bits out.
struct FontCase {
    const char *name;
    const char *embedded;
    int flags;
    const char *code;
    bool bold, italic;
};

// gtest uses this to print a failing parameter as name/embedded instead of raw bytes.
void PrintTo(const FontCase &c, std::ostream *os) { *os << c.name << "/" << c.embedded; }

class OutputFontTest : public ::testing::TestWithParam<FontCase> {};

// Each output is checked on its own, so a failure shows which of code, bold or italic differs.
TEST_P(OutputFontTest, Classifies) {
    const FontCase &c = GetParam();
    const OutputFontClass r = classifyOutputFont(c.name, c.embedded, c.flags);
    EXPECT_EQ(r.fontCode, c.code) << c.name << " / " << c.embedded;
    EXPECT_EQ(r.bold, c.bold) << c.name;
    EXPECT_EQ(r.italic, c.italic) << c.name;
}

// Short aliases for the descriptor flag constants, so each case row fits on one line.
constexpr int fixed = fontFlagFixedPitch, serif = fontFlagSerif, italic = fontFlagItalic,
              forceBold = fontFlagForceBold;

// The rows cover names found in the name table and names found only in the fallback lists. They
// also cover an unknown name (Frutiger) classified by its flags alone, where fixed pitch wins over
// serif and italic or force-bold flags set the style bits. The embedded name is consulted as well,
// matching is case-sensitive, and an empty name with the serif flag gets the same code as serif
// names.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputFontTest,
    ::testing::Values(
        FontCase{"ABCDEF+ArialNarrow-Bold", "", 0, "f11", true, false},
        FontCase{"Helvetica-Condensed", "", 0, "f11", false, false},
        FontCase{"MSTT31c5f0", "", serif, "f11", false, false},
        FontCase{"Arial,Bold", "", 0, "f10", true, false},
        FontCase{"Tahoma", "", 0, "f10", false, false},
        FontCase{"Helvetica-BoldOblique", "", serif, "f10", true, true},
        FontCase{"FranklinGothic-Book", "", 0, "f12", false, false},
        FontCase{"Verdana", "", 0, "f12", false, false},
        FontCase{"TimesNewRomanPS-ItalicMT", "", 0, "f20", false, true},
        FontCase{"CMBX10", "", 0, "f20", true, false},
        FontCase{"CMR10", "", 0, "f20", false, false},
        FontCase{"Garamond", "", 0, "f21", false, false},
        FontCase{"Palatino-Roman", "", 0, "f20", false, false},  // "Roman" comes first
        FontCase{"Palatino-Bold", "", 0, "f22", true, false},
        FontCase{"Courier-Oblique", "", 0, "f30", false, true},
        FontCase{"CMTT10", "", 0, "f30", false, false},
        FontCase{"LucidaConsole", "", 0, "f31", false, false},
        FontCase{"Symbol", "", 0, "f40", false, false},
        FontCase{"CMSY10", "", 0, "f40", false, false},
        FontCase{"MinionPro-Regular", "", 0, "f50", false, false},
        FontCase{"CMTI10", "", 0, "f50", false, true},
        FontCase{"CMMI10", "", 0, "f50", false, true},
        FontCase{"Haettenschweiler", "", 0, "f60", false, false},
        FontCase{"Impact", "", 0, "f60", false, false},
        FontCase{"Georgia", "", 0, "f20", false, false},       // serif list
        FontCase{"Bookman-Demi", "", 0, "f20", false, false},  // serif list
        FontCase{"Century Gothic", "", serif, "f10", false, false},  // sans list before flags
        FontCase{"Trebuchet", "", serif, "f10", false, false},
        FontCase{"Frutiger", "", fixed | serif, "f30", false, false},  // fixed pitch wins
        FontCase{"Frutiger", "", serif, "f20", false, false},
        FontCase{"Frutiger", "", 0, "f10", false, false},
        FontCase{"Frutiger", "", italic, "f10", false, true},  // flag alone
        FontCase{"Frutiger", "", forceBold, "f10", true, false},
        FontCase{"Frutiger-Italic", "", 0, "f10", false, true},  // name alone
        FontCase{"CMSL10", "", 0, "f10", false, true},
        FontCase{"Chicago", "", 0, "f10", true, false},
        FontCase{"", "ABCDEF+Courier", 0, "f30", false, false},  // the embedded name counts too
        FontCase{"F1", "Verdana-Bold", 0, "f12", true, false},
        FontCase{"arial", "", 0, "f10", false, false},  // case-sensitive: no row, no flags
        FontCase{"", "", serif, "f20", false, false}));

// A symbol or dingbat name sets symbol, including through a subset-prefixed embedded name.
// Lowercase "symbol" and ordinary text fonts do not.
TEST(OutputFontTest, SymbolAndDingbatFontsAreMarked) {
    const struct {
        const char *name;
        const char *embedded;
        bool symbol;
    } cases[] = {
        {"Symbol", "", true},         {"CMSY10", "", true},           {"MathTechnical", "", true},
        {"ZapfDingbats", "", true},   {"F3", "ABCDEF+Wingdings-Regular", true},
        {"Webdings", "", true},       {"SymbolMT-Narrow", "", true},  // a row before Symbol's
        {"Helvetica", "", false},     {"Times-Roman", "", false},     {"symbol", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classifyOutputFont(c.name, c.embedded, 0).symbol, c.symbol) << c.name << " / " << c.embedded;
}

TEST(OutputFontTest, NoFontIsPlainF10) {
    // With no font at all, the result is the plain code with every style and symbol bit off.
    const OutputFontClass r = classifyOutputFont(nullptr);
    EXPECT_EQ(r.fontCode, "f10");
    EXPECT_FALSE(r.bold);
    EXPECT_FALSE(r.italic);
    EXPECT_FALSE(r.symbol);
}

// Base-14 fonts without descriptors classify by name; fonts with
// descriptors also by their flags.
TEST(OutputFontPdf, WordsCarryTheirFontsCodes) {
    // Each entry becomes one font resource drawing one word; the word order must follow this
    // table.
    struct PdfFont {
        std::string baseFont;
        int flags;  // -1: no descriptor
        const char *code;
        bool bold, italic;
    } fonts[] = {
        {"Helvetica", -1, "f10", false, false},
        {"Times-Bold", -1, "f20", true, false},
        {"Courier-Oblique", -1, "f30", false, true},
        {"Symbol", -1, "f40", false, false},
        {"Helvetica-BoldOblique", -1, "f10", true, true},
        {"ABCDEF+Frutiger", fontFlagFixedPitch | fontFlagSerif, "f30", false, false},
        {"Frutiger-Light", fontFlagItalic | 32, "f10", false, true},
        {"Optima", fontFlagForceBold | fontFlagSerif, "f20", true, false},
    };
    // Builds a one-page PDF with resources F0, F1, … in table order.
    testsupport::pdf_writer w;
    testsupport::pdf_page p;
    int i = 0;
    for (const PdfFont &f : fonts) {
        const std::string res = "F" + std::to_string(i);
        std::string dict;
        // Without a descriptor, a bare Type1 dictionary leaves only the BaseFont name to classify
        // by.
        if (f.flags < 0) {
            dict = "<< /Type /Font /Subtype /Type1 /BaseFont /" + f.baseFont + " >>";
        } else {
            // The descriptor is its own object, referenced from a simple font dictionary with 95
            // widths starting at code 32.
            const int d = w.add_object(descriptorDict(f.baseFont, f.flags));
            // Unequal widths: the library marks a font fixed-pitch when all are equal.
            std::vector<int> widths(95, 500);
            // Widths alternate between 600 and 500.
            for (size_t k = 0; k < widths.size(); k += 2) widths[k] = 600;
            // Fonts that claim fixed pitch get 95 equal widths, so the widths agree with the flag.
            if (f.flags & fontFlagFixedPitch) widths.assign(95, 600);
            dict = simpleFontDict(f.baseFont, 32, widths, std::to_string(d) + " 0 R");
        }
        p.font_refs[res] = std::to_string(w.add_object(dict)) + " 0 R";
        // Each font draws "ab" at x 100, starting at y 700 and moving 30 points lower per font.
        // That keeps one word per font, in table order from top to bottom.
        p.content += "BT /" + res + " 10 Tf 100 " + std::to_string(700 - 30 * i) + " Td (ab) Tj ET\n";
        ++i;
    }
    w.add_page(p);
    textlayer::TextPage page;
    ASSERT_TRUE(runTextPassOnBytes(w.bytes(), 1, page));
    auto words = poolWords(page, 0);
    // One word per font; fewer would mean fonts merged into one word or were dropped.
    ASSERT_EQ(words.size(), std::size(fonts));
    for (size_t k = 0; k < words.size(); ++k) {
        const PdfFont &f = fonts[k];  // words come top to bottom, as written
        EXPECT_EQ(words[k]->fontCode, f.code) << f.baseFont;
        EXPECT_EQ(words[k]->bold, f.bold) << f.baseFont;
        EXPECT_EQ(words[k]->italic, f.italic) << f.baseFont;
    }
}

}  // namespace
