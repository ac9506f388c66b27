// A worksheet cell's font and text from a line of the page.
#include "TextPage.h"

#include "CellText.h"

#include "xls_cell.h"

#include <cstdint>

namespace textlayer {

namespace {

// Spreadsheet programs accept font sizes of 1 to 409 points only.
constexpr double minFontTwips = 20;
constexpr double maxFontTwips = 409 * 20;
// Weight code of 700 (bold) in the workbook's weight table.
constexpr int boldWeightCode = 0;
constexpr int valignTop = 0;

}  // namespace

void TextPage::setCellFont(const TextLine *line, xls_cell *cell) {
    if (cell == nullptr || line == nullptr) return;
    const TextWord *first = line->words;
    if (first == nullptr || first->len <= 0) return;

    // The cell's text is code page 1252, which a symbol font would draw as
    // other glyphs (Latin text as Greek letters): the first word in another
    // font chooses the font, and a line of symbols only keeps the default.
    const TextWord *chooser = first;
    while (chooser != nullptr && chooser->symbol) chooser = chooser->next;

    // The order of the calls decides which intermediate fonts the workbook
    // keeps, so it is fixed: height, name, weight, italics, alignment.
    double twips = line->avgFontSize() * 20;
    if (!(twips > minFontTwips)) twips = minFontTwips;  // also catches NaN
    if (twips > maxFontTwips) twips = maxFontTwips;
    cell->set_font_height(static_cast<std::uint16_t>(twips));
    if (chooser != nullptr) {
        if (const char *name = cellFontName(chooser->fontCode)) cell->set_font_name(name);
        if (chooser->bold) cell->set_font_weight(boldWeightCode);
        if (chooser->italic) cell->set_font_italic(1);
    }
    cell->set_valign(valignTop);
}

bool TextPage::appendCellChar(std::string &text, Unicode code) {
    return textlayer::appendCellChar(text, static_cast<uint32_t>(code));
}

}  // namespace textlayer
