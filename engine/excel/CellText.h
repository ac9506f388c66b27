// What a PDF line's characters and fonts become in a worksheet cell. Cell
// text is 8-bit (the workbook holds Latin-1 labels); these tables decide how a
// Unicode code of the text layer lands in it.
#pragma once

#include <cstdint>
#include <string>

namespace textlayer {

// Appends the 8-bit text of one Unicode code of a line (spaces included) to
// text. Codes whose bits 8 to 15 are zero count by their low byte only; a few
// typographic codes become plain ASCII; every other wide code adds nothing.
// Never fails; the caller owns text and any limit on its length.
void appendCellChar(std::string &text, uint32_t code);

// The worksheet font name of an output font code ("f10" -> "Arial"), or null
// for codes that keep the workbook's default name.
const char *cellFontName(const std::string &fontCode);

}  // namespace textlayer
