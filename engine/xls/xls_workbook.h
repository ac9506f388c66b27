// The workbook writer's entry point: one workbook per converted document,
// one worksheet per page, written once as an OLE2 compound file holding the
// BIFF5 "Book" stream and the two fixed property-set streams.
//
// Ownership: the workbook owns its worksheets, the shared fonts and cell
// formats (its global records) and the property-set blocks. Worksheets and
// the cells they hand out stay valid until the workbook is destroyed.
//
// Writing: dump() builds the whole file in memory first, writes it to a new
// temporary file in the destination's folder (xls_temp_file: removed on any
// failure and when a signal ends the process), checks every write and the
// close, and only then renames it over the destination, whose mode (and,
// for root, owner) the new file keeps; an existing destination is otherwise
// left untouched. A destination that is a link to a file replaces that file.
// Failures are returned, never thrown or printed. The same workbook gives the
// same bytes on every run.
#pragma once

#include "xls_compound_file.h"
#include "xls_record.h"
#include "xls_summary_info.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class xls_global_records;
class xls_worksheet;

class xls_workbook : public xls_compound_file {
public:
    // dump() results.
    enum : int {
        written = 0,
        // A negative result other than no_sheets means no file was written.
        cannot_create = -1,  // the destination is a folder or other non-file, or
                             // no file can be created in its folder
        write_failed = -2,   // a write, the close or the rename failed
        out_of_memory = -3,  // the workbook could not be built in memory
        file_too_large = xls_compound_file::too_large,  // beyond the format's sector numbers
        destination_exists = -4,  // not written: a file stood where none may be replaced
        no_sheets = -100,    // nothing to write; no file is created
    };

    xls_workbook();
    ~xls_workbook() override;
    xls_workbook(const xls_workbook &) = delete;
    xls_workbook &operator=(const xls_workbook &) = delete;

    // Appends a new empty worksheet named `name` (not checked for length or
    // uniqueness; the page code uses "Page_%d") and returns it.
    xls_worksheet *add_sheet(const std::string &name);
    std::size_t sheet_count() const { return sheets_.size(); }
    // The sheet at `index` in the order added; null when out of range.
    xls_worksheet *sheet(std::size_t index) const;

    // Writes the workbook to `file_name` (see above). The "Book" stream is
    // built by the first dump that has a sheet to write; a later dump writes
    // that same content again (for a retry to another path), so sheets
    // changed after a dump are not seen. With `replace` false the file is
    // written only where nothing of its name exists (a link included), which
    // is checked as the file takes its name: anything standing there is
    // left byte for byte (destination_exists).
    int dump(const std::string &file_name, bool replace = true);

    // Whether dump() could replace or create `file_name` (see
    // xls_temp_file::can_replace), to be asked before any work; it leaves
    // nothing behind.
    static bool can_write(const std::string &file_name);

    // The next record of the "Book" stream (records of 2000 data bytes or
    // more come as a first piece and CONTINUE pieces), or null at the end,
    // after which the stream starts again.
    std::unique_ptr<xls_biff_record> next_book_record();

    xls_global_records &globals() { return *globals_; }

private:
    enum class stream_state { start, globals, sheets, continued, end };
    int build_book();
    int write_file(const std::string &destination, bool replace);
    std::unique_ptr<xls_biff_record> split_or_pass(std::unique_ptr<xls_biff_record> candidate,
                                                   stream_state back);
    std::unique_ptr<xls_biff_record> next_piece();

    xls_summary_info summary_info_;
    xls_doc_summary_info doc_summary_info_;
    std::unique_ptr<xls_global_records> globals_;
    std::vector<std::unique_ptr<xls_worksheet>> sheets_;
    std::unique_ptr<xls_data_storage> book_;
    bool streams_added_ = false;
    bool build_interrupted_ = false;

    // "Book" stream generator.
    stream_state state_ = stream_state::start;
    stream_state return_state_ = stream_state::start;
    std::unique_ptr<xls_biff_record> current_;  // the record being cut into pieces
    std::uint32_t piece_offset_ = 0;       // data bytes of current_ handed out so far
    bool first_pass_ = true;
    std::uint32_t globals_size_ = 0;
    std::size_t sheet_index_ = 0;
    std::uint32_t sheet_position_ = 0;
};
