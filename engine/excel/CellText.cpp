#include "CellText.h"

#include "tk_trace.h"

#include <cstring>

namespace textlayer {

namespace {

struct WideCode {
    uint32_t code;
    const char *text;
};

// Typographic marks and ligatures that have a plain spelling; any other code
// beyond Latin-1 has no place in 8-bit cell text.
const WideCode wideCodes[] = {
    {0x2013, "-"},  {0x2018, "'"},  {0x2019, "'"}, {0x201C, "\""},
    {0x201D, "\""}, {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB03, "ffi"},
};

struct FontName {
    const char *code;
    const char *name;
};

const FontName fontNames[] = {
    {"f10", "Arial"},    {"f20", "Times New Roman"}, {"f30", "Courier New"},
    {"f21", "Garamond"}, {"f60", "Impact"},          {"f31", "Lucida Console"},
    {"f40", "Symbol"},
};

}  // namespace

void appendCellChar(std::string &text, uint32_t code) {
    if ((code & 0xFF00u) != 0) {
        tk_trace(1, "kod16='%x' kod10='%d' left='%c' right='%c'\n", code, static_cast<int>(code),
                 static_cast<int>((code >> 8) & 0xFF), static_cast<int>(code & 0xFF));
        for (const WideCode &w : wideCodes) {
            if (w.code == code) {
                text += w.text;
                return;
            }
        }
        return;
    }
    const unsigned b = code & 0xFFu;
    // Low control bytes stand for ligatures and digits in some simple fonts'
    // encodings; they are spelt out so the cell reads as the page does.
    if (b == 0) return;
    if (b == 11) { text += "ff"; return; }
    if (b == 12) { text += "fi"; return; }
    if (b == 14) { text += "ffi"; return; }
    if (b >= 15 && b <= 28) { text += static_cast<char>(b + 29); return; }
    text += static_cast<char>(b);
}

const char *cellFontName(const std::string &fontCode) {
    for (const FontName &f : fontNames)
        if (fontCode == f.code) return f.name;
    return nullptr;
}

}  // namespace textlayer
