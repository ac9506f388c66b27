/*
 * Maps a PDF font to a worksheet font code with bold, italic and symbol marks. It matches the font
 * dictionary name and the descriptor's embedded name as plain, case-sensitive substrings against
 * ordered name tables. When no name matches, it falls back on the descriptor's fixed-pitch and
 * serif flags. Bold and italic start from the descriptor flags, and the name lists can only switch
 * them on. The GfxFont overload reads the names and flags and hands them to the string overload.
 */
#include "OutputFont.h"

#include <GfxFont.h>

#include <array>
#include <initializer_list>

namespace textlayer {

namespace {

// One table row: a match on any one of its patterns selects its code.
struct OutputFontRow {
    const char *code;
    std::initializer_list<const char *> patterns;
};

// Searched in order: the first row with a matching pattern gives the code.
const std::array<OutputFontRow, 12> outputFontTable = {{
    {"f11", {"Narrow", "MSTT", "Cond"}},
    {"f10", {"Arial", "Tahoma", "Helvetica"}},
    {"f12", {"FranklinGothic"}},
    {"f12", {"Verdana"}},
    {"f20", {"Roman", "Times", "CMR", "CMBX", "CMCSC"}},
    {"f21", {"Garamond"}},
    {"f22", {"Palatino"}},
    {"f30", {"Courier", "CMTT", "Pica", "Elite"}},
    {"f31", {"Console"}},
    {"f40", {"Symbol", "CMSY", "Technical"}},
    {"f50", {"Minion", "Script", "CMMI", "CMTI", "Cursive"}},
    {"f60", {"Haettenschweiler", "Condensed", "Impact"}},
}};

// These fallback lists are read only when no table row matched; for example "Bookman" appears in
// no row, so it falls through to this list and gets "f20".
const std::initializer_list<const char *> serifFontNames = {
    "Roman", "CMR", "CMCSC", "CMBX", "Garamond", "Palatino", "Bookman", "Georgia"};
const std::initializer_list<const char *> sansFontNames = {
    "Arial",  "Century Gothic", "Sans",    "Swiss",   "AvantGarde",
    "Helvetica", "FranklinGothic", "Tahoma", "Verdana", "Trebuchet"};
const std::initializer_list<const char *> italicFontNames = {"CMTI", "CMMI", "Italic", "Oblique",
                                                             "CMSL"};
const std::initializer_list<const char *> boldFontNames = {"CMBX", "Bold", "Chicago"};
// "Dingbats" also matches ZapfDingbats.
const std::initializer_list<const char *> symbolFontNames = {"Symbol", "CMSY", "Technical",
                                                             "Dingbats", "Wingdings", "Webdings"};

// A pattern matches if it occurs anywhere in either name. For example, "Arial-BoldMT" contains
// "Arial".
bool anyMatches(std::initializer_list<const char *> patterns, const std::string &name,
                const std::string &embeddedName) {
    for (const char *p : patterns)
        if (name.find(p) != std::string::npos || embeddedName.find(p) != std::string::npos)
            return true;
    return false;
}

}  // namespace

OutputFontClass classifyOutputFont(const std::string &name, const std::string &embeddedName,
                                   int flags) {
    OutputFontClass result;
    result.italic = (flags & fontFlagItalic) != 0;
    result.bold = (flags & fontFlagForceBold) != 0;

    const OutputFontRow *row = nullptr;
    // The first matching row wins, so row order decides. "ArialNarrow" hits "Narrow" in the "f11"
    // row before it can reach "Arial" in the "f10" row.
    for (const OutputFontRow &r : outputFontTable) {
        if (anyMatches(r.patterns, name, embeddedName)) {
            row = &r;
            break;
        }
    }
    // The flags are read only after both name lists fail, and fixed pitch is tested before serif.
    // An unnamed font with flags 3 (fixed pitch and serif) gets "f30".
    if (row)
        result.fontCode = row->code;
    else if (anyMatches(serifFontNames, name, embeddedName))
        result.fontCode = "f20";
    else if (anyMatches(sansFontNames, name, embeddedName))
        result.fontCode = "f10";
    else if (flags & fontFlagFixedPitch)
        result.fontCode = "f30";
    else if (flags & fontFlagSerif)
        result.fontCode = "f20";
    else
        result.fontCode = "f10";

    // The name lists only add marks.
    if (anyMatches(italicFontNames, name, embeddedName)) result.italic = true;
    if (anyMatches(boldFontNames, name, embeddedName)) result.bold = true;
    // The symbol mark comes from the names alone; no descriptor flag sets it.
    result.symbol = anyMatches(symbolFontNames, name, embeddedName);
    return result;
}

OutputFontClass classifyOutputFont(const GfxFont *font) {
    if (!font) return OutputFontClass();
    const std::optional<std::string> &name = font->getName();
    const GooString *embedded = font->getEmbeddedFontName();
    // A missing name becomes an empty string, which contains none of the non-empty patterns.
    return classifyOutputFont(name ? *name : std::string(),
                              embedded ? embedded->toStr() : std::string(), font->getFlags());
}

}  // namespace textlayer
