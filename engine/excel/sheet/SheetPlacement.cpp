#include "SheetPlacement.h"

#include "CellNumber.h"

#include "xls_font.h"
#include "xls_limits.h"
#include "xls_worksheet.h"
#include "xls_xf.h"

#include <algorithm>
#include <cstdio>

namespace textlayer {

int SheetPlacement::placedRow(int row) {
    return std::max(0, std::min(row, static_cast<int>(xls_limits::max_row)));
}

int SheetPlacement::placedColumn(int column) {
    return std::max(0, std::min(column, static_cast<int>(xls_limits::max_column)));
}

std::string SheetPlacement::joined(const std::string &there, const std::string &text) {
    return there + " " + text;
}

bool SheetPlacement::takenText(int row, int column, std::string &text) const {
    const xls_cell *cell = sheet->cell_at(row, column);
    if (cell == nullptr) return false;
    if (const auto *l = dynamic_cast<const xls_label_cell *>(cell)) {
        text = l->text();
    } else if (const auto *n = dynamic_cast<const xls_number_cell *>(cell)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", n->value());
        text = buf;
    } else {
        text.clear();
    }
    return true;
}

void SheetPlacement::claim(int row, int column) {
    for (int p; (p = sheet->merge_at(row, column)) >= 0;) {
        const xls_merged_range m = sheet->merges()[static_cast<size_t>(p)];
        if (m.first_row == row && m.first_column == column) return;
        if (column > m.first_column)
            sheet->shrink_merge(static_cast<size_t>(p), m.last_row, column - 1);
        else
            sheet->shrink_merge(static_cast<size_t>(p), row - 1, m.last_column);
    }
}

xls_cell *SheetPlacement::label(int row, int column, const std::string &text) {
    const int r = placedRow(row), c = placedColumn(column);
    if (!text.empty()) claim(r, c);
    std::string there;
    if (takenText(r, c, there)) {
        // An empty label (a table cell's filler) never covers text.
        if (!there.empty()) return text.empty() ? nullptr : sheet->label(r, c, joined(there, text));
        if (text.empty() && (r != row || c != column)) return nullptr;
    }
    return sheet->label(r, c, text);
}

xls_cell *SheetPlacement::number(int row, int column, double value, const std::string &text) {
    const int r = placedRow(row), c = placedColumn(column);
    claim(r, c);
    std::string there;
    if (takenText(r, c, there) && !there.empty()) return sheet->label(r, c, joined(there, text));
    return sheet->number(r, c, value, 0);
}

void SheetPlacement::merge(int row, int first, int last) { merge(row, row, first, last); }

void SheetPlacement::merge(int row, int lastRow, int first, int last) {
    // The last row takes the text of the rows beyond it: ranges there would
    // pile up and cover that text.
    if (row >= static_cast<int>(xls_limits::max_row)) return;
    int r1 = std::min(lastRow, static_cast<int>(xls_limits::max_row) - 1);
    // Ranges stop short of the last column: the text of the columns beyond
    // is moved there and must not lie under a range.
    const int c0 = placedColumn(first);
    int c1 = std::min(last, static_cast<int>(xls_limits::max_column) - 1);
    auto several = [&] { return c0 < c1 || (c0 == c1 && row < r1); };
    if (!several()) return;
    claim(row, c0);
    // An earlier range with the same first place keeps it (the texts are
    // joined there).
    if (sheet->merge_at(row, c0) >= 0) return;
    for (int p; several() && (p = sheet->merge_meeting(row, c0, r1, c1)) >= 0;) {
        const xls_merged_range &m = sheet->merges()[static_cast<size_t>(p)];
        if (m.first_column > c0)
            c1 = m.first_column - 1;
        else
            r1 = m.first_row - 1;
    }
    auto shows = [](const xls_cell &cell) {
        const auto *l = dynamic_cast<const xls_label_cell *>(&cell);
        return l == nullptr || !l->text().empty();
    };
    for (int r = row; several() && r <= r1; ++r)
        if (const xls_cell *text = sheet->find_in_row(r, r == row ? c0 + 1 : c0, c1, shows)) {
            if (text->column() > c0)
                c1 = text->column() - 1;
            else
                r1 = r - 1;
        }
    if (several()) sheet->merge(row, c0, r1, c1);
}

void SheetPlacement::rowHeight(int row, int points) {
    if (row < 0 || row > static_cast<int>(xls_limits::max_row)) return;
    const int maxPoints = static_cast<int>(xls_limits::max_row_height_twips / 20);
    sheet->set_row_height(row, std::max(0, std::min(points, maxPoints)));
}

void SheetPlacement::fitNumber(const xls_cell *cell) {
    int chars;
    if (const auto *number = dynamic_cast<const xls_number_cell *>(cell))
        chars = static_cast<int>(generalText(number->value()).size());
    else if (const auto *label = dynamic_cast<const xls_label_cell *>(cell); label && isFigure(label->text()))
        chars = static_cast<int>(label->text().size());
    else
        return;
    // Widths count characters of the default 10-point font: a digit of an
    // s-point font takes s / 10 of one. One character more is the margin
    // readers keep inside a cell. A column without a width of its own has
    // the readers' default of 8 characters.
    constexpr int defaultFontTwips = 200, defaultWidth = 8;
    const xls_font *font = cell->xf() != nullptr ? cell->xf()->font() : nullptr;
    const int twips = font != nullptr ? font->height() : defaultFontTwips;
    const int need = (chars * twips + defaultFontTwips + defaultFontTwips - 1) / defaultFontTwips;
    const int column = cell->column();
    int now = sheet->column_width(column);
    if (now < 0) now = defaultWidth;
    if (need > now) columnWidth(column, need);
}

void SheetPlacement::columnWidth(int column, int chars) {
    if (column < 0 || column > static_cast<int>(xls_limits::max_column)) return;
    sheet->set_column_width(column, std::max(0, std::min(chars, xls_limits::max_column_width_chars)));
}

}  // namespace textlayer
