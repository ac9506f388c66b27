// Output font classification: which worksheet font family a PDF font maps
// to, with bold and italic marks. Pure functions; no state.
#pragma once

#include <string>

class GfxFont;

namespace textlayer {

// Descriptor flag bits as PDF defines them.
enum OutputFontFlag : int {
    fontFlagFixedPitch = 1,
    fontFlagSerif = 2,
    fontFlagItalic = 64,
    fontFlagForceBold = 262144,
};

struct OutputFontClass {
    std::string fontCode = "f10";  // "f10".."f60": always one of the known codes
    bool bold = false;
    bool italic = false;
    // A symbol or dingbat font (Symbol, CMSY, Wingdings, ...): its glyphs
    // are signs, and its name must not become a cell's font, whose text is
    // drawn as letters.
    bool symbol = false;
};

// name: the font dictionary's name; embeddedName: the descriptor's font
// name (either may be empty); flags: descriptor flags (OutputFontFlag bits).
OutputFontClass classifyOutputFont(const std::string &name, const std::string &embeddedName,
                                   int flags);

// The same for a library font; a null font gives "f10", neither bold nor
// italic.
OutputFontClass classifyOutputFont(const GfxFont *font);

}  // namespace textlayer
