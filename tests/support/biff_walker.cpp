/*
 * Parses a BIFF5 byte stream into records, groups them into BOF/EOF substreams and cross-checks
 * the offsets stored inside them. Every mismatch is collected as a text in biff_walk::problems, so
 * the walk never stops at the first one. walk_biff builds a one-use walker whose run makes its
 * passes in order: read_records splits the bytes into records and joins CONTINUE pieces,
 * group_substreams copies those records into substreams, and the globals and worksheet checks then
 * read only the substreams. Stored positions are byte index plus base_, so they compare directly
 * with offsets written inside records.
 */
#include "biff_walker.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace testsupport {

namespace {

constexpr std::uint16_t t_bof = 0x0809, t_eof = 0x000A, t_continue = 0x003C,
                        t_boundsheet = 0x0085, t_index = 0x020B, t_dbcell = 0x00D7,
                        t_row = 0x0208, t_label = 0x0204, t_number = 0x0203,
                        t_merged = 0x00E5;
// BIFF5 readers accept at most this many data bytes in one record.
constexpr std::uint32_t biff5_record_limit = 2080;

bool is_cell(std::uint16_t type) { return type == t_label || type == t_number; }

// Prints hex with a 0x prefix and no padding, so 0x0809 prints as 0x809.
std::string hex(std::uint32_t v)
{
    std::ostringstream out;
    out << "0x" << std::hex << v;
    return out.str();
}

// Holds a reference to the caller's bytes, so it must not outlive them; run moves the result out,
// so each walker serves one run.
class walker {
public:
    walker(const std::vector<std::uint8_t> &s, std::uint32_t base) : s_(s), base_(base) {}

    // Worksheet checks run even when the globals check fails or is skipped, so a lone worksheet
    // walked with expect_globals false is still checked; substreams of other kinds are only
    // grouped.
    biff_walk run(bool expect_globals)
    {
        read_records();
        group_substreams();
        if (expect_globals)
            check_globals();
        for (const auto &sub : walk_.substreams)
            if (sub.kind == 0x0010)
                check_worksheet(sub);
        return std::move(walk_);
    }

private:
    void problem(const std::string &text) { walk_.problems.push_back(text); }

    // Each record is a 4-byte little-endian header (type, then data length) followed by that many
    // data bytes: a record at 0 with length 10 puts the next header at 14.
    void read_records()
    {
        std::size_t at = 0;
        while (at + 4 <= s_.size()) {
            const std::uint16_t type = static_cast<std::uint16_t>(s_[at] | s_[at + 1] << 8);
            const std::uint16_t n = static_cast<std::uint16_t>(s_[at + 2] | s_[at + 3] << 8);
            // A zero header right after an EOF starts the padding allowed after the stream; the
            // rest must be zero, reading stops there, and only the first non-zero byte is
            // reported.
            if (type == 0 && n == 0 && !flat_.empty() && flat_.back().type == t_eof) {
                for (std::size_t i = at; i < s_.size(); ++i)
                    if (s_[i] != 0) {
                        problem("non-zero bytes after the last EOF at " + hex(base_ + i));
                        break;
                    }
                return;
            }
            // A record whose data would run past the end is reported and reading stops, since no
            // later header can be located.
            if (at + 4 + n > s_.size()) {
                problem("record " + hex(type) + " at " + hex(base_ + at) + " runs past the end");
                return;
            }
            // Oversized records are reported but still kept, so later checks see them.
            if (n > biff5_record_limit)
                problem("record " + hex(type) + " at " + hex(base_ + at) + " has " +
                        std::to_string(n) + " data bytes");
            const auto pos = static_cast<std::uint32_t>(base_ + at);
            // CONTINUE data is appended to the previous record, which keeps its own position: a
            // 100-byte record followed by a 20-byte CONTINUE becomes one record of 120 data bytes,
            // written_size 128, 2 pieces.
            if (type == t_continue && !flat_.empty()) {
                biff_record &last = flat_.back();
                last.data.insert(last.data.end(), s_.begin() + at + 4, s_.begin() + at + 4 + n);
                last.written_size += 4u + n;
                ++last.pieces;
            } else {
                // A leading CONTINUE is reported and then kept as a record of its own.
                if (type == t_continue)
                    problem("CONTINUE with nothing before it");
                biff_record r;
                r.position = pos;
                r.type = type;
                r.written_size = 4u + n;
                r.data.assign(s_.begin() + at + 4, s_.begin() + at + 4 + n);
                flat_.push_back(std::move(r));
            }
            at += 4 + n;
        }
        // Fewer than 4 leftover bytes fail the loop test; they are reported only when the last
        // record is not EOF.
        if (at != s_.size() && !(flat_.size() && flat_.back().type == t_eof))
            problem("stray bytes at the end");
    }

    // Records before any BOF or after an EOF are reported and dropped. A BOF inside an open
    // substream is reported and starts a new one, leaving the earlier substream with end 0.
    void group_substreams()
    {
        biff_substream *open = nullptr;
        for (auto &r : flat_) {
            if (r.type == t_bof) {
                if (open)
                    problem("BOF at " + hex(r.position) + " inside an open substream");
                walk_.substreams.emplace_back();
                open = &walk_.substreams.back();
                // The BOF's second data word is the substream kind.
                open->kind = r.u16(2);
                open->begin = r.position;
            } else if (!open) {
                problem("record " + hex(r.type) + " at " + hex(r.position) + " outside BOF/EOF");
                continue;
            }
            // MERGEDCELLS is flagged when it needed a CONTINUE, even though its data is already
            // joined.
            if (r.type == t_merged && r.pieces > 1)
                problem("MERGEDCELLS at " + hex(r.position) + " split by CONTINUE");
            open->records.push_back(r);
            // end is the first byte past the EOF record, CONTINUE pieces included.
            if (r.type == t_eof) {
                open->end = r.position + r.written_size;
                open = nullptr;
            }
        }
        if (open)
            problem("substream at " + hex(open->begin) + " has no EOF");
    }

    // The first substream must be the globals one (kind 5). Its BOUNDSHEETs pair by order with the
    // worksheets, and each one's first data dword must equal that worksheet's BOF position; extra
    // entries on either side stay unpaired.
    void check_globals()
    {
        if (walk_.substreams.empty() || walk_.substreams.front().kind != 0x0005) {
            problem("the stream does not start with the globals substream");
            return;
        }
        std::vector<const biff_substream *> sheets;
        for (const auto &sub : walk_.substreams)
            if (sub.kind == 0x0010)
                sheets.push_back(&sub);
        const auto bounds = walk_.substreams.front().of_type(t_boundsheet);
        if (bounds.size() != sheets.size())
            problem(std::to_string(bounds.size()) + " BOUNDSHEETs for " +
                    std::to_string(sheets.size()) + " worksheets");
        for (std::size_t i = 0; i < bounds.size() && i < sheets.size(); ++i)
            if (bounds[i]->u32(0) != sheets[i]->begin)
                problem("BOUNDSHEET " + std::to_string(i) + " points at " + hex(bounds[i]->u32(0)) +
                        ", the sheet's BOF is at " + hex(sheets[i]->begin));
    }

    void check_worksheet(const biff_substream &sub)
    {
        const std::string where = "sheet at " + hex(sub.begin) + ": ";
        const auto &rs = sub.records;
        // rs[0] is the BOF, so INDEX must be the very next record.
        if (rs.size() < 2 || rs[1].type != t_index) {
            problem(where + "no INDEX after BOF");
            return;
        }
        const biff_record &index = rs[1];
        std::map<std::uint32_t, std::size_t> by_position;
        for (std::size_t i = 0; i < rs.size(); ++i)
            by_position[rs[i].position] = i;

        std::vector<std::size_t> dbcells;
        for (std::size_t i = 0; i < rs.size(); ++i)
            if (rs[i].type == t_dbcell)
                dbcells.push_back(i);
        // INDEX data holds 12 bytes before its DBCELL offsets of 4 bytes each, so 20 data bytes
        // list 2 DBCELLs.
        const std::size_t m = (index.data.size() - 12) / 4;
        if (m != dbcells.size())
            problem(where + "INDEX lists " + std::to_string(m) + " DBCELLs, the sheet has " +
                    std::to_string(dbcells.size()));
        // Entry k must be the stream position of the k-th DBCELL in record order.
        for (std::size_t k = 0; k < m && k < dbcells.size(); ++k)
            if (index.u32(12 + 4 * k) != rs[dbcells[k]].position)
                problem(where + "INDEX entry " + std::to_string(k) + " is " +
                        hex(index.u32(12 + 4 * k)) + ", DBCELL " + std::to_string(k) + " is at " +
                        hex(rs[dbcells[k]].position));

        // Rows named by INDEX against the cells present.
        std::uint32_t min_row = 0xFFFFFFFF, max_row = 0;
        bool any_cell = false;
        // Blocks run from the record after INDEX (index 2) up to each DBCELL, the next starting
        // just after it.
        std::size_t block_start = 2;
        for (std::size_t k = 0; k < dbcells.size(); ++k) {
            check_block(sub, block_start, dbcells[k], where + "block " + std::to_string(k) + ": ");
            block_start = dbcells[k] + 1;
        }
        for (const auto &r : rs)
            if (is_cell(r.type)) {
                any_cell = true;
                min_row = std::min<std::uint32_t>(min_row, r.u16(0));
                max_row = std::max<std::uint32_t>(max_row, r.u16(0));
            }
        // INDEX stores the first row and one past the last row holding a cell: cells on rows 3 and
        // 7 want 3..8, and a sheet without cells wants 0..1.
        const std::uint32_t want_first = any_cell ? min_row : 0;
        const std::uint32_t want_last = any_cell ? max_row + 1 : 1;
        if (index.u16(4) != want_first || index.u16(6) != want_last)
            problem(where + "INDEX rows " + std::to_string(index.u16(4)) + ".." +
                    std::to_string(index.u16(6)) + ", cells span " + std::to_string(want_first) +
                    ".." + std::to_string(want_last));
        // block_start now points past the last DBCELL, or at 2 when there is none, so any ROW or
        // cell from there on lies outside every block.
        for (std::size_t i = block_start; i < rs.size(); ++i)
            if (is_cell(rs[i].type) || rs[i].type == t_row)
                problem(where + "row or cell record after the last DBCELL");
        // A MERGEDCELLS body is a 2-byte range count and 8 bytes per range: a count of 2 needs 18
        // data bytes.
        for (const auto &r : rs)
            if (r.type == t_merged && r.data.size() != 2u + 8u * r.u16(0))
                problem(where + "MERGEDCELLS count " + std::to_string(r.u16(0)) + " for " +
                        std::to_string(r.data.size()) + " data bytes");
    }

    // Records [first, dbcell) are one row block: ROWs, then cells.
    void check_block(const biff_substream &sub, std::size_t first, std::size_t dbcell,
                     const std::string &where)
    {
        const auto &rs = sub.records;
        std::vector<const biff_record *> rows, cells;
        for (std::size_t i = first; i < dbcell; ++i) {
            if (rs[i].type == t_row) {
                if (!cells.empty())
                    problem(where + "ROW after a cell record");
                rows.push_back(&rs[i]);
            } else if (is_cell(rs[i].type)) {
                cells.push_back(&rs[i]);
            } else {
                problem(where + "unexpected record " + hex(rs[i].type));
            }
        }
        // A block must hold between 1 and 32 ROW records; otherwise its offsets are not checked
        // further.
        if (rows.empty() || rows.size() > 32) {
            problem(where + std::to_string(rows.size()) + " ROW records");
            return;
        }
        const biff_record &db = rs[dbcell];
        // The DBCELL's first dword is its distance back to the first ROW's header: a DBCELL at
        // 1200 with the first ROW at 1000 must store 200.
        if (db.u32(0) != db.position - rows.front()->position)
            problem(where + "DBCELL says its first ROW is " + std::to_string(db.u32(0)) +
                    " bytes back, it is " + std::to_string(db.position - rows.front()->position));
        // After that dword come 2-byte entries, one per cell in record order; a count mismatch
        // skips the offset walk below.
        const std::size_t entries = (db.data.size() - 4) / 2;
        if (entries != cells.size()) {
            problem(where + std::to_string(entries) + " DBCELL entries for " +
                    std::to_string(cells.size()) + " cells");
            return;
        }
        // Entries add up, from the end of the first ROW, to the end of each cell.
        std::uint32_t sum = 0;
        // The 20 is the first ROW's full written size. Example: first ROW at 1000, cells ending at
        // 1038 and 1056 need entries 18 and 18. Only the first mismatch is reported.
        for (std::size_t i = 0; i < entries; ++i) {
            sum += db.u16(4 + 2 * i);
            const std::uint32_t cell_end = cells[i]->position + cells[i]->written_size;
            if (sum != cell_end - (rows.front()->position + 20)) {
                problem(where + "DBCELL entry " + std::to_string(i) + " does not lead to cell " +
                        std::to_string(i));
                break;
            }
        }
        // Each ROW's columns match its cells.
        for (const biff_record *row : rows) {
            // A ROW stores its row number, first column and one past its last column: cells on its
            // row at columns 1 and 4 want 1..5. A ROW with no cells in its block is always
            // reported.
            std::uint32_t lo = 0xFFFF, hi = 0, count = 0;
            for (const biff_record *c : cells)
                if (c->u16(0) == row->u16(0)) {
                    lo = std::min<std::uint32_t>(lo, c->u16(2));
                    hi = std::max<std::uint32_t>(hi, c->u16(2) + 1u);
                    ++count;
                }
            if (count == 0 || row->u16(2) != lo || row->u16(4) != hi)
                problem(where + "ROW " + std::to_string(row->u16(0)) + " columns " +
                        std::to_string(row->u16(2)) + ".." + std::to_string(row->u16(4)) +
                        " do not match its cells");
        }
    }

    // Refers to the caller's bytes; nothing is copied.
    const std::vector<std::uint8_t> &s_;
    std::uint32_t base_;
    // Every record in stream order, CONTINUE joined, before grouping.
    std::vector<biff_record> flat_;
    biff_walk walk_;
};

}  // namespace

// Reads little-endian; a field past the data reads as 0, so short records fail the comparisons
// instead of reading out of range.
std::uint16_t biff_record::u16(std::size_t at) const
{
    if (at + 2 > data.size())
        return 0;
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

std::uint32_t biff_record::u32(std::size_t at) const
{
    if (at + 4 > data.size())
        return 0;
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// The pointers point into records and stay valid only while the substream is not modified.
std::vector<const biff_record *> biff_substream::of_type(std::uint16_t type) const
{
    std::vector<const biff_record *> out;
    for (const auto &r : records)
        if (r.type == type)
            out.push_back(&r);
    return out;
}

std::string biff_walk::report() const
{
    std::string out;
    for (const auto &p : problems)
        out += p + "\n";
    return out;
}

biff_walk walk_biff(const std::vector<std::uint8_t> &stream, bool expect_globals,
                    std::uint32_t base)
{
    // The walker lives only for this statement; run hands back the result by move.
    return walker(stream, base).run(expect_globals);
}

}  // namespace testsupport
