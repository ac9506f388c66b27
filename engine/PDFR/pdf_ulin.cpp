/*
 * Holds the thin rules a page's raster pass reports, gives recognised tables their cell ids and
 * decodes those ids back to tables and cells. set_line normalises each rule into the held list.
 * Kept tables' border rules sit in taken_ with id 1000 x table number, and give_up returns them to
 * the held list. A cell id is firstCellId plus the cell's index. flush clears every list and the
 * large-id counter between pages.
 */
#include "pdf_ulin.h"

#include "tk_trace.h"

#include <climits>
#include <cmath>

namespace {
// Ids at or above this belong to tables of 10000 cells or more (or to tables
// numbered beyond the plain formula's range).
constexpr int large_id_base = 2000000000;
constexpr int plain_cells = 10000;
// 2,000,000,000 / 10,000 - 1 = 199,999, so the highest plain id, 199,999 x 10,000 + 9,999 =
// 1,999,999,999, stays below large_id_base.
constexpr int plain_tables = large_id_base / plain_cells - 1;
}  // namespace

pdf_uline_processor::pdf_uline_processor(char mode) : mode_flag(static_cast<byte>(mode)) {
    tk_trace(2, "pdf_uline_processor::ctor");
}

pdf_uline_processor::~pdf_uline_processor() = default;

void pdf_uline_processor::set_line(double x0, double x1, double y0, double y1, byte r, byte g, byte b) {
    tk_trace(1, "pdf_uline_processor::set_line(%f,%f,%f,%f)", x0, x1, y0, y1);
    // A rule with a coordinate that is not finite would poison every
    // comparison of table recognition.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
    line_item item;
    item.id = 0;
    // fmin and fmax put each pair in order: set_line(50, 10, 7, 7) holds xMin 10 and xMax 50.
    item.xMin = std::fmin(x0, x1);
    item.xMax = std::fmax(x0, x1);
    item.yMin = std::fmin(y0, y1);
    item.yMax = std::fmax(y0, y1);
    item.r = r;
    item.g = g;
    item.b = b;
    lines_.push_back(item);
}

void pdf_uline_processor::flush() {
    tk_trace(2, "pdf_uline_processor::flush");
    lines_.clear();
    lines_.shrink_to_fit();
    taken_.clear();
    taken_.shrink_to_fit();
    tables_.clear();
    tables_.shrink_to_fit();
    // Large ids start again from large_id_base on the next page.
    next_large_id_ = 0;
}

int pdf_uline_processor::process_is_inCell(double xMinA, double xMaxA, double yMinA, double yMaxA) const {
    tk_trace(1, "pdf_uline_processor::process_is_inCell");
    tk_trace(1, "Text coordinates: %lg,%lg,%lg,%lg", xMinA, xMaxA, yMinA, yMaxA);
    for (const reg_item &t : tables_) {
        tk_trace(1, "Compare with region(%f,%f,%f,%f,%d)", t.xMin, t.xMax, t.yMin, t.yMax, t.id);
        // Tables are tried in number order and the first holding cell wins; dropped tables, with
        // id 0 and no cells, are skipped.
        if (t.id == 0 || t.cells.empty()) continue;
        const int index = t.is_inCell(xMinA, xMaxA, yMinA, yMaxA);
        if (index >= 0) return t.firstCellId + index;
    }
    return 0;
}

// Called for each kept table in number order, before its rules leave the
// store; false when no id range is left for it.
bool pdf_uline_processor::assign_cell_ids(reg_item &t) {
    const long long count = static_cast<long long>(t.cells.size());
    // For example, table 3 with 30 cells gets ids 30000..30029.
    if (count < plain_cells && t.id <= plain_tables) {
        t.firstCellId = t.id * plain_cells;
        return true;
    }
    // Large tables take consecutive ids from large_id_base in call order, so a first one of 12000
    // cells gets 2,000,000,000..2,000,011,999; long long keeps the sum from overflowing before the
    // INT_MAX check.
    const long long first = static_cast<long long>(large_id_base) + next_large_id_;
    if (first + count - 1 > INT_MAX) return false;
    t.firstCellId = static_cast<int>(first);
    next_large_id_ += static_cast<int>(count);
    return true;
}

void pdf_uline_processor::give_up(int number) {
    if (number < 1 || static_cast<std::size_t>(number) > tables_.size()) return;
    reg_item &t = tables_[static_cast<std::size_t>(number) - 1];
    if (t.id == 0) return;
    const int rule_id = 1000 * t.id;
    t.id = 0;
    t.cells.clear();
    t.cells.shrink_to_fit();
    std::size_t kept = 0;
    // The returned rules go after the held ones, and taken_ is compacted in place, keeping the
    // order of the rules that stay.
    for (line_item &l : taken_) {
        if (l.id == rule_id) {
            l.id = 0;
            lines_.push_back(l);
        } else {
            taken_[kept++] = l;
        }
    }
    taken_.resize(kept);
}

const pdf_uline_processor::reg_item *pdf_uline_processor::table(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > tables_.size()) return nullptr;
    return &tables_[static_cast<std::size_t>(number) - 1];
}

const pdf_uline_processor::reg_item *pdf_uline_processor::table_of_cell(int cellId) const {
    if (cellId <= 0) return nullptr;
    if (cellId < large_id_base) {
        const reg_item *t = table(cellId / plain_cells);
        // A large-id table may hold the slot that cellId / 10000 names, so the table must use the
        // plain scheme and the index must fall within its cells: 30007 gives table 3, index 7.
        if (t && t->id != 0 && t->firstCellId == t->id * plain_cells &&
            static_cast<std::size_t>(cellId - t->firstCellId) < t->cells.size())
            return t;
        return nullptr;
    }
    // Large ids have no formula back to their table, so the tables are scanned for the range that
    // holds the id.
    for (const reg_item &t : tables_) {
        if (t.id == 0 || t.firstCellId < large_id_base || cellId < t.firstCellId) continue;
        if (static_cast<std::size_t>(cellId - t.firstCellId) < t.cells.size()) return &t;
    }
    return nullptr;
}

int pdf_uline_processor::cell_index(int cellId) const {
    const reg_item *t = table_of_cell(cellId);
    return t ? cellId - t->firstCellId : -1;
}

const pdf_uline_processor::cell_item *pdf_uline_processor::cell_of(int cellId) const {
    const reg_item *t = table_of_cell(cellId);
    return t ? &t->cells[static_cast<std::size_t>(cellId - t->firstCellId)] : nullptr;
}
