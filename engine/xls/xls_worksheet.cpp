/*
 * Keeps one sheet's cells in a map ordered by row, then column, along with its merged ranges (plus
 * a per-row index for lookups), column widths and row heights, and turns them into a worksheet
 * substream. measures() sorts the cells and groups their rows into blocks of up to 32, recording
 * each block's bytes. size() adds the fixed records, INDEX, MERGEDCELLS and COLINFO to those
 * counts. next_record must then emit exactly those bytes, in the order BOF, INDEX, row blocks (ROW
 * records, cell records, DBCELL), MERGEDCELLS, COLINFO, WINDOW2, EOF. The cached measures are
 * dropped only when a cell is added, since nothing else changes the block sizes.
 */
#include "xls_worksheet.h"

#include "xls_global_records.h"
#include "xls_limits.h"
#include "xls_xf.h"

#include <algorithm>

namespace {

constexpr std::uint32_t row_record_size = 20;
constexpr std::uint32_t rows_per_block = 32;
constexpr std::uint16_t default_row_height = 0x0108;
// These are whole-record sizes and are not passed through xls_written_size. The INDEX positions in
// next_record also assume the 12-byte BOF.
constexpr std::uint32_t fixed_records_size = 12 /* BOF */ + 14 /* WINDOW2 */ + 4 /* EOF */;
constexpr std::uint32_t colinfo_size = 14;

bool in_grid(int row, int column)
{
    // Negatives are rejected before the unsigned casts, so -1 cannot wrap into a large index.
    return row >= 0 && column >= 0 && static_cast<std::uint32_t>(row) <= xls_limits::max_row &&
           static_cast<std::uint32_t>(column) <= xls_limits::max_column;
}

std::uint16_t clip(int v, std::uint32_t max)
{
    // Callers pass only non-negative values; merge checks row2 and column2 first.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(v), max));
}

}  // namespace

// With no globals the sheet counts as selected; otherwise only the sheet whose registration
// returns 0 is selected.
xls_worksheet::xls_worksheet(xls_global_records *globals)
    : globals_(globals), selected_(globals ? globals->register_worksheet() == 0 : true)
{
}

xls_worksheet::~xls_worksheet() = default;

int xls_worksheet::add_cell(std::unique_ptr<xls_cell> cell)
{
    // A cell outside the grid is destroyed when `cell` goes out of scope on return.
    if (!cell || !in_grid(cell->row(), cell->column()))
        return -1;
    cell->set_globals(globals_);
    // sort_value puts the row before the column, so map order is row-major; example: (2, 5) gives
    // 200005. Assigning to an existing key destroys the cell there, and pointers to it become
    // invalid.
    cells_[sort_value(cell->row(), cell->column())] = std::move(cell);
    // Any new cell can change block counts and sizes, so the measures are rebuilt on next use.
    measures_valid_ = false;
    return 0;
}

xls_label_cell *xls_worksheet::label(int row, int column, const std::string &text, xls_xf *xf)
{
    // The grid is checked before the cell is built, so the uint16 casts never truncate and
    // add_cell cannot reject the cell.
    if (!in_grid(row, column))
        return nullptr;
    auto cell = std::make_unique<xls_label_cell>(static_cast<std::uint16_t>(row),
                                                 static_cast<std::uint16_t>(column), text, xf);
    xls_label_cell *result = cell.get();
    add_cell(std::move(cell));
    return result;
}

xls_number_cell *xls_worksheet::number(int row, int column, double value, int format, xls_xf *xf)
{
    if (!in_grid(row, column))
        return nullptr;
    auto cell = std::make_unique<xls_number_cell>(static_cast<std::uint16_t>(row),
                                                  static_cast<std::uint16_t>(column), value, xf);
    xls_number_cell *result = cell.get();
    add_cell(std::move(cell));
    // The format is applied after add_cell has given the cell the sheet's globals.
    result->set_number_format(format);
    return result;
}

int xls_worksheet::merge(int row1, int column1, int row2, int column2)
{
    // Only the first corner must lie in the grid; the second needs only to be non-negative and is
    // clipped. Example: with max_row 16383 and max_column 255, merge(10, 3, 20000, 300) stores
    // rows 10..16383 and columns 3..255.
    if (!in_grid(row1, column1) || row2 < 0 || column2 < 0)
        return -1;
    xls_merged_range range;
    range.first_row = static_cast<std::uint16_t>(row1);
    range.last_row = clip(row2, xls_limits::max_row);
    range.first_column = static_cast<std::uint16_t>(column1);
    range.last_column = clip(column2, xls_limits::max_column);
    const auto position = static_cast<std::uint32_t>(merges_.size());
    merges_.push_back(range);
    // Corners are not reordered. merge(5, 0, 3, 2) stores first_row 5 and last_row 3, which the
    // loop below lists in no row, so merge_at and merge_meeting cannot find it; the table still
    // grows to 4 rows.
    if (merges_by_row_.size() <= range.last_row)
        merges_by_row_.resize(range.last_row + 1u);
    for (std::uint32_t r = range.first_row; r <= range.last_row; ++r)
        merges_by_row_[r].push_back(position);
    return 0;
}

void xls_worksheet::shrink_merge(std::size_t position, int last_row, int last_column)
{
    if (position >= merges_.size())
        return;
    xls_merged_range &range = merges_[position];
    // Inverted ranges have no row entries to update, so they are left as they are.
    if (range.last_row < range.first_row || range.last_column < range.first_column)
        return;
    const auto p = static_cast<std::uint32_t>(position);
    // forget erases the entry for `at` in row r, so `at` must already be listed there. Every row
    // of a range that is not inverted is listed.
    auto forget = [this](std::uint32_t r, std::uint32_t at) {
        auto &in_row = merges_by_row_[r];
        in_row.erase(std::find(in_row.begin(), in_row.end(), at));
    };
    // The range can only shrink, because last_row and last_column are clamped into its current
    // span.
    const auto rows_kept = static_cast<std::uint16_t>(std::clamp<int>(last_row, range.first_row, range.last_row));
    for (std::uint32_t r = rows_kept + 1u; r <= range.last_row; ++r)
        forget(r, p);
    range.last_row = rows_kept;
    range.last_column = static_cast<std::uint16_t>(std::clamp<int>(last_column, range.first_column, range.last_column));
    // Example: rows 2..4 and columns 1..3 shrunk with (0, 0) clamp to row 2, column 1, a single
    // place, so the range is removed below.
    if (range.first_row != range.last_row || range.first_column != range.last_column)
        return;
    forget(range.first_row, p);
    const auto last = static_cast<std::uint32_t>(merges_.size() - 1);
    // The last range moves into slot p and its row entries are renamed from last to p. Positions
    // returned earlier for that range therefore change.
    if (p != last) {
        merges_[p] = merges_[last];
        for (std::uint32_t r = merges_[p].first_row; r <= merges_[p].last_row; ++r)
            *std::find(merges_by_row_[r].begin(), merges_by_row_[r].end(), last) = p;
    }
    merges_.pop_back();
}

int xls_worksheet::merge_at(int row, int column) const
{
    return merge_meeting(row, column, row, column);
}

int xls_worksheet::merge_meeting(int row1, int column1, int row2, int column2) const
{
    // Rows past the last merged row end the scan. The first overlapping range is returned,
    // scanning the top row first and each row's entries in list order.
    if (row1 < 0)
        row1 = 0;
    for (std::size_t r = static_cast<std::size_t>(row1);
         row2 >= 0 && r <= static_cast<std::size_t>(row2) && r < merges_by_row_.size(); ++r)
        for (const std::uint32_t p : merges_by_row_[r]) {
            const xls_merged_range &m = merges_[p];
            if (m.first_column <= column2 && column1 <= m.last_column)
                return static_cast<int>(p);
        }
    return -1;
}

int xls_worksheet::set_column_width(int column, int width)
{
    if (!in_grid(0, column))
        return -1;
    // Widths are stored in 1/256ths of a character: 12 becomes 3072, and column_width gives back
    // 3072 / 256 = 12.
    width = std::clamp(width, 0, xls_limits::max_column_width_chars);
    xls_column_info info;
    info.first_column = info.last_column = static_cast<std::uint16_t>(column);
    info.width = static_cast<std::uint16_t>(width * 256);
    column_infos_[info.first_column] = info;
    return 0;
}

int xls_worksheet::column_width(int column) const
{
    if (!in_grid(0, column))
        return -1;
    const auto it = column_infos_.find(static_cast<std::uint16_t>(column));
    return it == column_infos_.end() ? -1 : it->second.width / 256;
}

int xls_worksheet::set_row_height(int row, int height)
{
    if (!in_grid(row, 0))
        return -1;
    // Points are multiplied by 20 in 64 bits so large heights cannot overflow int. Example: 15
    // points give 300 twips, and a negative height gives 0.
    const std::int64_t twips = std::clamp<std::int64_t>(static_cast<std::int64_t>(height) * 20, 0,
                                                        xls_limits::max_row_height_twips);
    // Heights are kept per row whether or not the row has cells. Only rows with cells get a ROW
    // record, so the heights of other rows are never written.
    row_heights_[static_cast<std::uint16_t>(row)] = {static_cast<std::uint16_t>(row),
                                                     static_cast<std::uint16_t>(twips)};
    return 0;
}

const xls_cell *xls_worksheet::cell_at(int row, int column) const
{
    if (!in_grid(row, column))
        return nullptr;
    auto found = cells_.find(sort_value(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)));
    return found == cells_.end() ? nullptr : found->second.get();
}

const std::vector<xls_worksheet::block_measure> &xls_worksheet::measures()
{
    if (measures_valid_)
        return measures_;
    measures_.clear();
    sorted_.clear();
    sorted_.reserve(cells_.size());
    for (const auto &entry : cells_)
        sorted_.push_back(entry.second.get());

    block_measure block;
    const xls_cell *previous = nullptr;
    for (std::uint32_t i = 0; i < sorted_.size(); ++i) {
        const xls_cell *cell = sorted_[i];
        const bool new_row = !previous || previous->other_row(*cell);
        // A block closes when a row beyond its 32nd begins, and rows without cells do not count.
        // Example: 40 rows with one cell each give blocks of 32 and 8 rows.
        if (new_row && block.rows == rows_per_block) {
            // DBCELL data is 4 bytes plus 2 per cell, matching the one offset per cell that
            // next_block_record adds.
            block.dbcell_bytes = xls_written_size(4 + 2 * block.cells);
            measures_.push_back(block);
            block = block_measure();
        }
        if (block.cells == 0)
            block.first_cell = i;
        if (new_row) {
            ++block.rows;
            // Each row with cells costs one 20-byte ROW record.
            block.row_and_cell_bytes += row_record_size;
        }
        ++block.cells;
        block.row_and_cell_bytes += cell->record_size();
        previous = cell;
    }
    if (block.cells > 0) {
        block.dbcell_bytes = xls_written_size(4 + 2 * block.cells);
        measures_.push_back(block);
    }
    measures_valid_ = true;
    return measures_;
}

std::uint32_t xls_worksheet::size()
{
    const auto &blocks = measures();
    std::uint32_t total = fixed_records_size;
    // INDEX data is 12 bytes plus 4 per block, one DBCELL position each. Example: 3 blocks give 24
    // data bytes before xls_written_size.
    total += xls_written_size(12 + 4 * static_cast<std::uint32_t>(blocks.size()));
    for (const auto &block : blocks)
        total += block.row_and_cell_bytes + block.dbcell_bytes;
    // Merges are counted in chunks of max_merges_per_record, as next_record writes them, each
    // record holding 2 bytes plus 8 per range.
    for (std::size_t at = 0; at < merges_.size(); at += xls_limits::max_merges_per_record) {
        const auto n = static_cast<std::uint32_t>(
            std::min<std::size_t>(merges_.size() - at, xls_limits::max_merges_per_record));
        total += xls_written_size(2 + 8 * n);
    }
    // One fixed-size COLINFO is counted per column that was given a width.
    total += colinfo_size * static_cast<std::uint32_t>(column_infos_.size());
    return total;
}

std::unique_ptr<xls_biff_record> xls_worksheet::next_block_record()
{
    const auto &blocks = measures();
    if (block_at_ >= blocks.size())
        return nullptr;
    const block_measure &block = blocks[block_at_];
    const xls_cell *const *cells = sorted_.data() + block.first_cell;

    // On entering a block, block_rows_ gets the index, within the block, of each row's first cell.
    if (row_in_block_ == 0 && cell_in_block_ == 0 && block_rows_.empty()) {
        for (std::uint32_t i = 0; i < block.cells; ++i)
            if (i == 0 || cells[i - 1]->other_row(*cells[i]))
                block_rows_.push_back(static_cast<std::uint16_t>(i));
    }
    if (row_in_block_ < block.rows) {
        // All ROW records of the block come first, each spanning its row's first to last cell
        // column. The cell records follow, then the DBCELL.
        const std::uint32_t first = block_rows_[row_in_block_];
        const std::uint32_t end =
            row_in_block_ + 1 < block.rows ? block_rows_[row_in_block_ + 1] : block.cells;
        ++row_in_block_;
        const std::uint16_t row = cells[first]->row();
        auto height = row_heights_.find(row);
        return std::make_unique<xls_row_record>(
            row, cells[first]->column(), cells[end - 1]->column(),
            height == row_heights_.end() ? default_row_height : height->second.height);
    }
    if (cell_in_block_ < block.cells)
        return cells[cell_in_block_++]->make_record();

    // One offset is written per cell: each cell's record size, with the first cell's offset also
    // covering the block's other ROW records. Example: 3 rows and a first cell of 14 bytes give 14
    // + 20 × 2 = 54.
    auto dbcell = std::make_unique<xls_dbcell_record>(block.row_and_cell_bytes);
    for (std::uint32_t i = 0; i < block.cells; ++i) {
        std::uint32_t offset = cells[i]->record_size();
        if (i == 0)
            offset += row_record_size * (block.rows - 1);
        dbcell->add_offset(static_cast<std::uint16_t>(offset));
    }
    // The counters are reset so the next call starts the following block.
    ++block_at_;
    row_in_block_ = 0;
    cell_in_block_ = 0;
    block_rows_.clear();
    return dbcell;
}

std::unique_ptr<xls_biff_record> xls_worksheet::next_record(std::uint32_t position)
{
    for (;;) {
        switch (state_) {
        case state::start:
            block_at_ = 0;
            row_in_block_ = 0;
            cell_in_block_ = 0;
            block_rows_.clear();
            merge_at_ = 0;
            column_at_ = column_infos_.begin();
            state_ = state::bof;
            break;
        case state::bof:
            state_ = state::index;
            return std::make_unique<xls_bof_record>(xls_substream::worksheet, xls_limits::biff5);
        case state::index: {
            const auto &blocks = measures();
            // The cells are sorted, so the first and last give the row span; an empty sheet writes
            // 0 and 0.
            const std::uint16_t first_row = sorted_.empty() ? 0 : sorted_.front()->row();
            const std::uint16_t last_row = sorted_.empty() ? 0 : sorted_.back()->row();
            auto index = std::make_unique<xls_index_record>(first_row, last_row, xls_limits::biff5);
            // The first DBCELL lies after the 12-byte BOF, the INDEX as written and the first
            // block's ROW and cell bytes. Example: with position 1000, an INDEX written size W,
            // and blocks of R1 = 500 (DBCELL D1) and R2 = 300, the positions are 1012 + W + 500
            // and 1012 + W + 500 + D1 + 300.
            std::uint32_t at = position + 12 +
                               xls_written_size(12 + 4 * static_cast<std::uint32_t>(blocks.size()));
            for (const auto &block : blocks) {
                index->add_dbcell_position(at + block.row_and_cell_bytes);
                at += block.row_and_cell_bytes + block.dbcell_bytes;
            }
            state_ = state::blocks;
            return index;
        }
        case state::blocks:
            if (auto record = next_block_record())
                return record;
            state_ = state::mergedcells;
            break;
        case state::mergedcells: {
            if (merge_at_ >= merges_.size()) {
                state_ = state::colinfo;
                break;
            }
            // Several records rather than CONTINUE pieces, which readers
            // do not join for this record.
            const std::size_t n =
                std::min<std::size_t>(merges_.size() - merge_at_, xls_limits::max_merges_per_record);
            auto record = std::make_unique<xls_mergedcells_record>();
            record->set_count(static_cast<std::uint16_t>(n));
            for (std::size_t i = 0; i < n; ++i)
                record->add_range(merges_[merge_at_ + i]);
            merge_at_ += n;
            return record;
        }
        case state::colinfo:
            if (column_at_ == column_infos_.end()) {
                state_ = state::window2;
                break;
            }
            // COLINFO records come in column order, one per map entry, matching the count in
            // size().
            return std::make_unique<xls_colinfo_record>((column_at_++)->second);
        case state::window2:
            state_ = state::eof;
            // The selection flag comes from the constructor or from set_selected.
            return std::make_unique<xls_window2_record>(xls_limits::biff5, selected_);
        case state::eof:
            state_ = state::end;
            return std::make_unique<xls_eof_record>();
        case state::end:
            // The null that ends the substream also readies the next pass. xls_workbook's
            // generator uses it to move on to the next sheet.
            state_ = state::start;
            return nullptr;
        }
    }
}
