#include "CellText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CharCase {
    std::vector<uint32_t> codes;
    std::string expected;
};

std::string cellText(const std::vector<uint32_t> &codes) {
    std::string text;
    for (uint32_t c : codes) textlayer::appendCellChar(text, c);
    return text;
}

TEST(CellText, CharacterTable) {
    const CharCase cases[] = {
        {{'x', 0x2019, 's'}, "x's"},
        {{0x2018}, "'"},
        {{0x201C, 'a', 0x201D}, "\"a\""},
        {{0x2013}, "-"},
        {{0xFB00, 0xFB01, 0xFB03}, "fffiffi"},
        {{12, 97, 19}, "fia0"},                  // ligature and digit bytes
        {{11}, "ff"},
        {{14}, "ffi"},
        {{15, 28}, ",9"},                        // the ends of the digit range
        {{13, 29, 10}, "\r\x1d\n"},              // bytes just outside it pass as they are
        {{0}, ""},
        {{0x20AC, 0x2014, 0xFB02, 0x4E2D}, ""},  // no 8-bit spelling: lost
        {{0xE9, 0xFF, 0x80}, "\xE9\xFF\x80"},    // Latin-1 passes as its byte
        {{0x10041}, "A"},                        // only bits 8 to 15 make a code wide
        {{0x12013}, ""},                         // wide, but not the en dash
        {{' ', 'a', ' '}, " a "},
    };
    for (const CharCase &c : cases) {
        std::string shown;
        for (uint32_t code : c.codes) shown += std::to_string(code) + " ";
        EXPECT_EQ(cellText(c.codes), c.expected) << "codes " << shown;
    }
}

TEST(CellText, AppendsToWhatIsThere) {
    std::string text = "ab";
    textlayer::appendCellChar(text, 0xFB01);
    EXPECT_EQ(text, "abfi");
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
