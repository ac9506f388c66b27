#include "CellText.h"

#include "PlainLetters.h"
#include "tk_trace.h"

#include <UnicodeTypeTable.h>
#include <goo/gmem.h>

#include <cstring>

namespace textlayer {

namespace {

struct WideCode {
    uint32_t code;
    const char *text;
};

// The characters of code page 1252 beyond Latin-1, as their own byte.
const WideCode codePageCodes[] = {
    {0x20AC, "\x80"}, {0x201A, "\x82"}, {0x0192, "\x83"}, {0x201E, "\x84"}, {0x2026, "\x85"},
    {0x2020, "\x86"}, {0x2021, "\x87"}, {0x02C6, "\x88"}, {0x2030, "\x89"}, {0x0160, "\x8A"},
    {0x2039, "\x8B"}, {0x0152, "\x8C"}, {0x017D, "\x8E"}, {0x2018, "\x91"}, {0x2019, "\x92"},
    {0x201C, "\x93"}, {0x201D, "\x94"}, {0x2022, "\x95"}, {0x2013, "\x96"}, {0x2014, "\x97"},
    {0x02DC, "\x98"}, {0x2122, "\x99"}, {0x0161, "\x9A"}, {0x203A, "\x9B"}, {0x0153, "\x9C"},
    {0x017E, "\x9E"}, {0x0178, "\x9F"},
};

// A few characters code page 1252 lacks, as the plain letters and signs
// that read the same.
const WideCode plainCodes[] = {
    {0xFB00, "ff"},    {0xFB01, "fi"},    {0xFB02, "fl"},    {0xFB03, "ffi"},   {0xFB04, "ffl"},
    {0x2010, "-"},     {0x2011, "-"},     {0x2212, "-"},     {0x2264, "<="},    {0x2265, ">="},
};

// Signs that code page 1252 lacks, respelt as the nearest it holds: the
// horizontal bar as an em dash, primes and reversed quotes as straight ones.
const WideCode respeltCodes[] = {
    {0x2015, "\x97"}, {0x201B, "'"}, {0x2032, "'"}, {0x201F, "\""}, {0x2033, "\""},
};

// Bytes that code page 1252 leaves undefined: readers refuse or cut text
// holding them.
bool undefinedIn1252(unsigned b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Control characters: readers drop them with a warning, or break lines and
// records at them.
bool isControl(unsigned b) { return b < 0x20 || b == 0x7F; }

template <size_t N>
const char *spelling(const WideCode (&table)[N], uint32_t code) {
    for (const WideCode &w : table)
        if (w.code == code) return w.text;
    return nullptr;
}

// The code's compatibility decomposition (full-width forms, mathematical
// letters and digits, the numero sign, super- and subscripts) when every
// character of it is one of code page 1252; false otherwise.
bool compatibilitySpelling(uint32_t code, std::string &out) {
    const Unicode in = code;
    int n = 0;
    Unicode *decomposed = unicodeNormalizeNFKC(&in, 1, &n, nullptr);
    bool held = n > 0 && !(n == 1 && decomposed[0] == code);
    for (int i = 0; held && i < n; ++i) {
        const Unicode u = decomposed[i];
        if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
            out += static_cast<char>(u);
        else if (const char *b = spelling(codePageCodes, u))
            out += b;
        else
            held = false;
    }
    gfree(decomposed);
    return held;
}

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

bool appendCellChar(std::string &text, uint32_t code) {
    if ((code & 0xFF00u) != 0) {
        tk_trace(1, "kod16='%x' kod10='%d' left='%c' right='%c'\n", code, static_cast<int>(code),
                 static_cast<int>((code >> 8) & 0xFF), static_cast<int>(code & 0xFF));
        const char *own = spelling(codePageCodes, code);
        if (own == nullptr) own = spelling(plainCodes, code);
        if (own != nullptr) {
            text += own;
            return true;
        }
        // A respelt character is not the page's own: false, so that "1ě5"
        // never becomes the number 1e5.
        if (const char32_t letter = plainLetter(code)) {
            appendCellChar(text, letter);
            return false;
        }
        if (const char *sign = spelling(respeltCodes, code)) {
            text += sign;
            return false;
        }
        std::string compatible;
        if (compatibilitySpelling(code, compatible)) text += compatible;
        return false;
    }
    const unsigned b = code & 0xFFu;
    if (b == 0 || undefinedIn1252(b)) return false;
    // Low control bytes stand for ligatures and digits in some simple fonts'
    // encodings; they are spelt out so the cell reads as the page does.
    if (b == 11) text += "ff";
    else if (b == 12) text += "fi";
    else if (b == 14) text += "ffi";
    else if (b >= 15 && b <= 28) text += static_cast<char>(b + 29);
    else if (b == '\t') text += ' ';
    else if (isControl(b)) return false;
    else text += static_cast<char>(b);
    return true;
}

const char *cellFontName(const std::string &fontCode) {
    for (const FontName &f : fontNames)
        if (fontCode == f.code) return f.name;
    return nullptr;
}

}  // namespace textlayer
