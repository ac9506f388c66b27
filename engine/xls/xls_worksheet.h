// One worksheet in memory: labels, numbers, merged ranges, column widths
// and row heights. When the workbook is saved it yields its BIFF5 substream
// record by record, and states the substream's exact size beforehand so
// that stream positions can be written before the bytes exist.
//
// Rows and columns count from 0. Nothing outside BIFF5's grid (rows 0..16383,
// columns 0..255) is stored: such calls return null or -1 and change nothing.
// The sheet owns its cells; the cells it returns stay valid until the sheet
// is destroyed or a later call puts another cell at the same place.
#pragma once

#include "xls_biff_records.h"
#include "xls_cell.h"
#include "xls_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class xls_global_records;
class xls_xf;

struct xls_row_height {
    std::uint16_t row = 0;
    std::uint16_t height = 0;  // twips
};

class xls_worksheet {
public:
    // `globals` must outlive the sheet. The first sheet made over a given
    // globals object is the selected one (see set_selected).
    explicit xls_worksheet(xls_global_records *globals);
    ~xls_worksheet();
    xls_worksheet(const xls_worksheet &) = delete;
    xls_worksheet &operator=(const xls_worksheet &) = delete;

    // A text cell; replaces any cell at the same place. Null outside the grid.
    xls_label_cell *label(int row, int column, const std::string &text, xls_xf *xf = nullptr);
    // A number cell with the given number format code (0 for general).
    xls_number_cell *number(int row, int column, double value, int format = 0,
                            xls_xf *xf = nullptr);
    // Any corners are accepted as given (overlaps too); a range reaching
    // past the grid is cut at its edge. -1 when its first corner is outside.
    int merge(int row1, int column1, int row2, int column2);
    // Cuts the range at `position` in merges() to end at last_row and
    // last_column (kept within the range; its first corner stays). A range
    // left with one place is removed, and the last range takes its position.
    // A range given with its corners out of order is left as it is.
    void shrink_merge(std::size_t position, int last_row, int last_column);
    // Width in characters, kept within 0..255. Replaces an earlier width.
    int set_column_width(int column, int width);
    // Height in points, kept within 0..0x7FFF twips. Replaces an earlier one.
    int set_row_height(int row, int height);
    // Takes the cell (replacing one at the same place); -1 and the cell is
    // deleted when it lies outside the grid.
    int add_cell(std::unique_ptr<xls_cell> cell);

    // Only one sheet of a workbook should be selected (WINDOW2).
    void set_selected(bool selected) { selected_ = selected; }
    bool selected() const { return selected_; }

    // The next record of the substream (owned by the caller), or null after
    // EOF, which readies the next pass. `position` is where the sheet's BOF
    // lies in the "Book" stream; the INDEX record's positions derive from it.
    std::unique_ptr<xls_biff_record> next_record(std::uint32_t position);
    // Bytes of the substream as written, CONTINUE pieces counted.
    std::uint32_t size();

    // Inspection.
    std::size_t cell_count() const { return cells_.size(); }
    const xls_cell *cell_at(int row, int column) const;
    // The first cell of `row` in columns first..last, left to right, for
    // which `test` holds; null when none does.
    template <class Test>
    const xls_cell *find_in_row(int row, int first, int last, Test test) const;
    const std::vector<xls_merged_range> &merges() const { return merges_; }
    // Position in merges() of a range holding the place, -1 when none.
    int merge_at(int row, int column) const;
    // Position of a range sharing a place with rows row1..row2 and columns
    // column1..column2, -1 when none.
    int merge_meeting(int row1, int column1, int row2, int column2) const;
    // Width in characters given to the column, or -1 when none was.
    int column_width(int column) const;

private:
    struct block_measure {
        std::uint32_t row_and_cell_bytes = 0;  // R: ROW and cell records
        std::uint32_t dbcell_bytes = 0;        // D: the DBCELL as written
        std::uint32_t rows = 0;
        std::uint32_t cells = 0;
        std::uint32_t first_cell = 0;  // position in the sorted cells
    };
    enum class state { start, bof, index, blocks, mergedcells, colinfo, window2, eof, end };

    static std::uint32_t sort_value(std::uint32_t row, std::uint32_t column)
    {
        return row * 100000u + column;
    }
    const std::vector<block_measure> &measures();
    std::unique_ptr<xls_biff_record> next_block_record();

    xls_global_records *globals_;
    bool selected_;

    std::vector<xls_merged_range> merges_;
    // For each row up to the last one merged: the positions of the ranges
    // holding it.
    std::vector<std::vector<std::uint32_t>> merges_by_row_;
    std::map<std::uint16_t, xls_column_info> column_infos_;
    std::map<std::uint16_t, xls_row_height> row_heights_;
    std::map<std::uint32_t, std::unique_ptr<xls_cell>> cells_;

    // Block measures and the cells in sort order; rebuilt after a change.
    std::vector<block_measure> measures_;
    std::vector<const xls_cell *> sorted_;
    bool measures_valid_ = false;

    // Substream generator.
    state state_ = state::start;
    std::size_t block_at_ = 0;
    std::uint32_t row_in_block_ = 0;    // ROW records written in the block
    std::uint32_t cell_in_block_ = 0;   // cell records written in the block
    std::vector<std::uint16_t> block_rows_;  // rows of the current block
    std::size_t merge_at_ = 0;
    std::map<std::uint16_t, xls_column_info>::const_iterator column_at_;
};

template <class Test>
const xls_cell *xls_worksheet::find_in_row(int row, int first, int last, Test test) const
{
    if (row < 0 || first > last || last < 0)
        return nullptr;
    const auto r = static_cast<std::uint32_t>(row);
    const auto end = cells_.upper_bound(sort_value(r, static_cast<std::uint32_t>(last)));
    for (auto it = cells_.lower_bound(sort_value(r, static_cast<std::uint32_t>(std::max(first, 0)))); it != end; ++it)
        if (test(*it->second))
            return it->second.get();
    return nullptr;
}
