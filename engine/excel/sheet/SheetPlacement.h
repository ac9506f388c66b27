// Puts the page's cells on a worksheet within what BIFF5 can hold (rows
// 0..16383, columns 0..255). A cell that would lie beyond the last row or
// column goes to that last row or column instead. When a place already holds
// text (a moved cell, or cells whose columns the grid merged into one), the
// new text is added to what is there, so no text is lost.
//
// A merged range shows only its first place, and ranges may not share a
// place, so the sheet's ranges are kept apart from each other and from text:
// text (or a range) placed later inside an earlier range takes its place
// from that range, which ends before it; a range reaching over an earlier
// range or over text ends before them.
#pragma once

#include <string>

class xls_cell;
class xls_worksheet;

namespace textlayer {

class SheetPlacement {
public:
    explicit SheetPlacement(xls_worksheet *sheet) : sheet(sheet) {}

    // The new cell, owned by the sheet; null when an empty label would only
    // cover text or a cell already moved to the same place.
    xls_cell *label(int row, int column, const std::string &text);
    // text: the number as the page shows it, kept when the number has to
    // share a place with other text (it then becomes a label).
    xls_cell *number(int row, int column, double value, const std::string &text);
    // Merges columns first..last of one row, never into the last column,
    // which takes the text of the columns beyond (nothing when they coincide
    // once placed, or in the last row and beyond).
    void merge(int row, int first, int last);
    // The same over rows row..lastRow (a cell joined across rows; one column
    // is enough then). Rows stop short of the last row.
    void merge(int row, int lastRow, int first, int last);
    void rowHeight(int row, int points);
    // Width in characters, at most 255; columns beyond the last are ignored.
    void columnWidth(int column, int chars);
    // Widens the column of a number cell to hold the number's General-format
    // text at the cell's font size, so no reader shows "###" or a rounded
    // value in a narrow column; likewise for a label holding a figure
    // ("1,360", "12.5 %"), so that its neighbour never cuts it. Anything else
    // is left alone. For a cell of its own, not the first cell of a merged
    // range.
    void fitNumber(const xls_cell *cell);

    static int placedRow(int row);
    static int placedColumn(int column);

private:
    // A place about to hold a cell's text or a range's first place: an
    // earlier range holding it elsewhere than at its first place ends
    // before it (in its columns, or in its rows when it is the range's
    // first column).
    void claim(int row, int column);
    // The text of a cell already at the place, or false when free.
    bool takenText(int row, int column, std::string &text) const;
    // there (not empty) and text as one cell's text.
    static std::string joined(const std::string &there, const std::string &text);

    xls_worksheet *sheet;
};

}  // namespace textlayer
