// What a PDF line's characters and fonts become in a worksheet cell. Cell
// text is 8-bit in code page 1252 (the workbook declares it); these tables
// decide how a Unicode code of the text layer lands in it.
#pragma once

#include <cstdint>
#include <string>

namespace textlayer {

// Appends the 8-bit text of one Unicode code of a line (spaces included) to
// text. Codes whose bits 8 to 15 are zero count by their low byte only;
// the characters of code page 1252 beyond Latin-1 become their own byte, a
// few others that it lacks a plain ASCII spelling that reads the same
// (ligatures, hyphens, the minus sign); Latin letters it lacks are respelt
// as their plain letter (ł -> l, ő -> o), a few signs as the nearest it
// holds, and compatibility forms as their decomposition when code page 1252
// holds all of it (full-width "Ａ" -> "A", "№" -> "No", "ⁿ" -> "n"); every
// other wide code, control characters (a tab becomes a blank) and the bytes
// that code page 1252 leaves undefined add nothing. Returns false when the
// code added nothing or was respelt, so that the caller knows its text is
// not the page's own. Never fails; the caller owns text and any limit on
// its length.
bool appendCellChar(std::string &text, uint32_t code);

// The worksheet font name of an output font code ("f10" -> "Arial"), or null
// for codes that keep the workbook's default name.
const char *cellFontName(const std::string &fontCode);

}  // namespace textlayer
