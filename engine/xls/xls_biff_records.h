// The BIFF5 records of the "Book" stream other than XF, FONT and FORMAT.
// Each is complete when its constructor returns; DBCELL, INDEX and
// MERGEDCELLS can grow afterwards and keep their header length up to date.
// Values wider than their field keep their low bits.
#pragma once

#include "xls_record.h"

#include <cstdint>
#include <string>

class xls_xf;

namespace xls_record_type {
constexpr std::uint16_t bof = 0x0809;
constexpr std::uint16_t codepage = 0x0042;
constexpr std::uint16_t eof = 0x000A;
constexpr std::uint16_t window1 = 0x003D;
constexpr std::uint16_t window2 = 0x023E;
constexpr std::uint16_t style = 0x0293;
constexpr std::uint16_t boundsheet = 0x0085;
constexpr std::uint16_t row = 0x0208;
constexpr std::uint16_t dbcell = 0x00D7;
constexpr std::uint16_t index = 0x020B;
constexpr std::uint16_t label = 0x0204;
constexpr std::uint16_t number = 0x0203;
constexpr std::uint16_t mergedcells = 0x00E5;
constexpr std::uint16_t colinfo = 0x007D;
constexpr std::uint16_t continue_ = 0x003C;
constexpr std::uint16_t font = 0x0031;
constexpr std::uint16_t format = 0x041E;
constexpr std::uint16_t xf = 0x00E0;
}  // namespace xls_record_type

namespace xls_substream {
constexpr std::uint16_t globals = 0x0005;
constexpr std::uint16_t worksheet = 0x0010;
}  // namespace xls_substream

// One COLINFO entry; width in 1/256 of a character.
struct xls_column_info {
    std::uint16_t first_column = 0;
    std::uint16_t last_column = 0;
    std::uint16_t width = 0;
    const xls_xf *xf = nullptr;
    std::uint16_t options = 0;
};

struct xls_merged_range {
    std::uint16_t first_row = 0;
    std::uint16_t last_row = 0;
    std::uint16_t first_column = 0;
    std::uint16_t last_column = 0;
};

class xls_bof_record : public xls_biff_record {
public:
    xls_bof_record(std::uint16_t kind, std::uint16_t version);
};

class xls_eof_record : public xls_biff_record {
public:
    xls_eof_record();
};

// The code page in which readers decode the file's 8-bit text; without it
// they guess from the user's locale.
class xls_codepage_record : public xls_biff_record {
public:
    explicit xls_codepage_record(std::uint16_t code_page);
};

class xls_window1_record : public xls_biff_record {
public:
    xls_window1_record();
};

// A sheet that is not selected leaves out the selected and displayed
// options: only one sheet of a workbook should carry them.
class xls_window2_record : public xls_biff_record {
public:
    explicit xls_window2_record(std::uint16_t version, bool selected = true);
};

class xls_style_record : public xls_biff_record {
public:
    xls_style_record(std::uint16_t xf_index, std::uint8_t builtin_id);
};

class xls_boundsheet_record : public xls_biff_record {
public:
    // Names longer than 255 bytes are cut (one-byte length).
    xls_boundsheet_record(std::uint32_t stream_position, std::uint16_t flags,
                          const std::string &name);
};

// last_column is the last column holding a cell; the record stores it + 1.
class xls_row_record : public xls_biff_record {
public:
    xls_row_record(std::uint16_t row, std::uint16_t first_column, std::uint16_t last_column,
                   std::uint16_t height_twips);
};

class xls_dbcell_record : public xls_biff_record {
public:
    explicit xls_dbcell_record(std::uint32_t first_row_distance);
    void add_offset(std::uint16_t offset);
};

// last_row is the last row holding a cell; the record stores it + 1.
class xls_index_record : public xls_biff_record {
public:
    xls_index_record(std::uint16_t first_row, std::uint16_t last_row, std::uint16_t version);
    void add_dbcell_position(std::uint32_t position);
};

// The cell records write the format's current index, or 15 without one.
class xls_label_record : public xls_biff_record {
public:
    // Text beyond 255 bytes is cut (the cells cut longer texts before).
    xls_label_record(std::uint16_t row, std::uint16_t column, const std::string &text,
                     const xls_xf *xf);
};

class xls_number_record : public xls_biff_record {
public:
    xls_number_record(std::uint16_t row, std::uint16_t column, double value, const xls_xf *xf);
};

class xls_mergedcells_record : public xls_biff_record {
public:
    xls_mergedcells_record();
    void set_count(std::uint16_t count);
    void add_range(const xls_merged_range &range);
};

class xls_colinfo_record : public xls_biff_record {
public:
    explicit xls_colinfo_record(const xls_column_info &info);
};

class xls_continue_record : public xls_biff_record {
public:
    xls_continue_record(const std::uint8_t *data, std::uint32_t n);
};
