#include "CellText.h"
#include "NumberColumnTables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

struct CharCase {
    std::vector<uint32_t> codes;
    std::string expected;
    bool whole;  // every code had a spelling
};

TEST(CellText, CharacterTable) {
    const CharCase cases[] = {
        {{'x', 0x2019, 's'}, "x\x92s", true},
        {{0x2018, 0x201C, 'a', 0x201D}, "\x91\x93" "a\x94", true},
        {{0x2013, 0x2014}, "\x96\x97", true},
        // Every character of code page 1252 beyond Latin-1, in byte order.
        {{0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
          0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178},
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95"
         "\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F",
         true},
        // What the code page lacks, spelt plainly.
        {{0xFB00, 0xFB01, 0xFB02, 0xFB03, 0xFB04}, "fffiflffiffl", true},
        {{0x2010, 0x2011, 0x2212}, "---", true},
        {{0x2264, '2', 0x2265}, "<=2>=", true},
        {{12, 97, 19}, "fia0", true},            // ligature and digit bytes
        {{11}, "ff", true},
        {{14}, "ffi", true},
        {{15, 28}, ",9", true},                  // the ends of the digit range
        // Other control characters never reach a cell; a tab is a blank.
        {{13, 29, 10}, "", false},
        {{1, 'a', 0x7F, 0x1F, 'b'}, "ab", false},
        {{0x10001}, "", false},
        {{'a', 9, 'b'}, "a b", true},
        // Latin letters the code page lacks become their plain letter, and
        // a few signs the nearest it holds; the text is then not whole.
        {{0x0142, 0x0141, 0x0111, 0x0110, 0x0127, 0x0126, 0x0131, 0x0167, 0x0166}, "lLdDhHitT", false},
        {{0x0105, 0x0119, 0x0144, 0x015B, 0x017A, 0x017C}, "aenszz", false},  // ą ę ń ś ź ż
        {{0x010D, 0x0159, 0x016F, 0x011B, 0x0151, 0x0171}, "crueou", false},  // č ř ů ě ő ű
        {{0x0219, 0x021B, 0x0100}, "stA", false},                  // ș ț Ā
        {{0x01D6, 0x1EBF, 0x1E66}, "\xFC\xEA\x8A", false},          // ǖ ế Ṧ: ü ê Š
        {{'W', 'r', 'o', 'c', 0x0142, 'a', 'w'}, "Wroclaw", false},
        {{0x2015, 0x201B, 0x2032, 0x201F, 0x2033}, "\x97''\"\"", false},
        {{0x0138, 0x014A, 0x0180}, "", false},                     // ĸ Ŋ ƀ: no plain letter
        // Compatibility forms become their decomposition when code page
        // 1252 holds all of it.
        {{0xFF21, 0xFF22, 0xFF23, 0xFF11, 0xFF12, 0xFF13}, "ABC123", false},  // full width
        {{0x1D45D, 0x1D7CE}, "p0", false},       // mathematical italic p, bold digit zero
        {{0x2116}, "No", false},                 // numero sign
        {{0x207F, 0x2082, 0x2070}, "n20", false},  // super- and subscripts
        {{0x017F, 0x0132}, "sIJ", false},        // long s, the IJ ligature
        {{0x3000}, " ", false},                  // ideographic space
        {{0x2153}, "", false},                   // one third: its fraction slash is not there
        {{0x1F100}, "0.", false},                // digit zero full stop
        {{0}, "", false},
        {{0x4E2D}, "", false},                   // no 8-bit spelling: lost
        {{'a', 0x2192, 'b'}, "ab", false},
        // The bytes code page 1252 leaves undefined never reach a cell.
        {{0x81}, "", false},
        {{0x8D}, "", false},
        {{0x8F}, "", false},
        {{0x90}, "", false},
        {{0x9D}, "", false},
        {{0x1008D}, "", false},
        {{0x80, 0x8E, 0x9F}, "\x80\x8E\x9F", true},  // the other bytes of the range pass
        {{0xE9, 0xFF, 0xA0}, "\xE9\xFF\xA0", true},  // Latin-1 passes as its byte
        {{0x10041}, "A", true},                  // only bits 8 to 15 make a code wide
        {{0x120AC}, "", false},                  // wide, but not the euro sign
        {{' ', 'a', ' '}, " a ", true},
    };
    for (const CharCase &c : cases) {
        std::string shown;
        for (uint32_t code : c.codes) shown += std::to_string(code) + " ";
        std::string text;
        bool whole = true;
        for (uint32_t code : c.codes) whole &= textlayer::appendCellChar(text, code);
        EXPECT_EQ(text, c.expected) << "codes " << shown;
        EXPECT_EQ(whole, c.whole) << "codes " << shown;
    }
}

TEST(CellText, AppendsToWhatIsThere) {
    std::string text = "ab";
    textlayer::appendCellChar(text, 0xFB01);
    EXPECT_EQ(text, "abfi");
}

// Page layout decides whether a ruled cell's rows may be joined before any
// cell text exists, by a count per code; a count under the text written
// would let a join past 255 characters through, to be cut.
TEST(CellText, LayoutNeverCountsFewerCharactersThanTheCellGets) {
    size_t longest = 0;
    for (uint32_t code = 0; code <= 0x10FFFF; ++code) {
        std::string text;
        textlayer::appendCellChar(text, code);
        longest = std::max(longest, text.size());
        ASSERT_GE(textlayer::cellTextChars(code), static_cast<int>(text.size())) << std::hex << "U+" << code;
    }
    // The widest spellings (a ligature, a decomposition such as "(20)") are
    // what the bound must cover.
    EXPECT_GE(longest, 3u);
}

TEST(CellText, FontNamesByOutputCode) {
    const struct { const char *code; const char *name; } cases[] = {
        {"f10", "Arial"},    {"f20", "Times New Roman"}, {"f30", "Courier New"},
        {"f21", "Garamond"}, {"f60", "Impact"},          {"f31", "Lucida Console"},
        {"f40", "Symbol"},   {"f11", nullptr},           {"f12", nullptr},
        {"f22", nullptr},    {"f50", nullptr},           {"", nullptr},
    };
    for (const auto &c : cases) {
        const char *name = textlayer::cellFontName(c.code);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.code;
        else
            EXPECT_STREQ(name, c.name) << c.code;
    }
}

}  // namespace
