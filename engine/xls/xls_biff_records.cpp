/*
 * Builds each BIFF record in its constructor by setting the record type, appending the fields in
 * file order with the base class's append helpers, and then calling seal_length so the header
 * length matches the body. DBCELL, INDEX and MERGEDCELLS reseal after every later append. Cell
 * records take their format index from an optional xls_xf. Sheet names and label texts are clamped
 * to limits from xls_limits before their length is written, so the stored count always equals the
 * number of bytes appended.
 */
#include "xls_biff_records.h"

#include "xls_limits.h"
#include "xls_xf.h"

#include <algorithm>

namespace {

constexpr std::uint16_t default_cell_xf_index = 15;
constexpr std::uint16_t default_row_height = 0x0108;

// A null format falls back to the default cell format index.
std::uint16_t xf_index_of(const xls_xf *xf)
{
    return xf ? xf->index() : default_cell_xf_index;
}

// The caller writes this clamped count as the one-byte length and appends exactly that many bytes,
// so a long name is cut and its count and bytes stay in step.
std::uint8_t short_length(std::size_t n)
{
    return static_cast<std::uint8_t>(std::min<std::size_t>(n, xls_limits::max_name_bytes));
}

}  // namespace

xls_bof_record::xls_bof_record(std::uint16_t kind, std::uint16_t version)
{
    // The version field comes first and the kind second, the reverse of the constructor's
    // parameter order.
    set_type(xls_record_type::bof);
    append_u16(version);
    append_u16(kind);
    append_u16(0x1D5F);  // build
    append_u16(0x07CD);  // year 1997
    seal_length();
}

xls_eof_record::xls_eof_record()
{
    // EOF carries no body fields, so no seal_length call follows set_type.
    set_type(xls_record_type::eof);
}

xls_codepage_record::xls_codepage_record(std::uint16_t code_page)
{
    set_type(xls_record_type::codepage);
    append_u16(code_page);
    seal_length();
}

xls_window1_record::xls_window1_record()
{
    set_type(xls_record_type::window1);
    append_u16(0x0240);  // left, twips
    append_u16(0x00FC);  // top
    append_u16(0x37E0);  // width
    append_u16(0x25E0);  // height
    append_u16(0x0038);  // scroll bars and sheet tabs shown
    append_u16(0);       // active sheet
    append_u16(0);       // first visible tab
    append_u16(1);       // selected sheets
    append_u16(0x0258);  // tab area width, 1/1000 of the scroll bar
    seal_length();
}

xls_window2_record::xls_window2_record(std::uint16_t /*version*/, bool selected)
{
    // Gridlines, headers, zero values, default gridline colour, outline
    // symbols; plus "selected" and "displayed" on the selected sheet.
    constexpr std::uint16_t base = 0x00B6;
    constexpr std::uint16_t selected_shown = 0x0600;
    set_type(xls_record_type::window2);
    append_u16(selected ? base | selected_shown : base);
    append_u16(0);
    append_u16(0);
    append_u32(0);
    seal_length();
}

xls_style_record::xls_style_record(std::uint16_t xf_index, std::uint8_t builtin_id)
{
    set_type(xls_record_type::style);
    append_u16(static_cast<std::uint16_t>(xf_index | 0x8000));
    append_byte(builtin_id);
    append_byte(0);
    seal_length();
}

xls_boundsheet_record::xls_boundsheet_record(std::uint32_t stream_position, std::uint16_t flags,
                                             const std::string &name)
{
    // Bits 0x0001, 0x0002, 0x0100 and 0x0200 pass through as given; 0x0004 is kept only together
    // with 0x0002. For example, flags 0x0004 give options 0, while flags 0x0006 give 0x0006.
    std::uint16_t options = flags & (0x0001 | 0x0002 | 0x0100 | 0x0200);
    if ((flags & 0x0002) && (flags & 0x0004))
        options |= 0x0004;
    const std::uint8_t n = short_length(name.size());
    set_type(xls_record_type::boundsheet);
    append_u32(stream_position);
    append_u16(options);
    append_byte(n);
    append_bytes(name.data(), n);
    seal_length();
}

xls_row_record::xls_row_record(std::uint16_t row, std::uint16_t first_column,
                               std::uint16_t last_column, std::uint16_t height_twips)
{
    set_type(xls_record_type::row);
    append_u16(row);
    append_u16(first_column);
    // One past the last column is stored, so a row whose only cell is in column 3 writes 3 and
    // then 4; a last_column of 0xFFFF wraps to 0.
    append_u16(static_cast<std::uint16_t>(last_column + 1));
    append_u16(height_twips);
    append_u16(0);
    append_u16(0);
    // A height equal to the default writes 0x0080; any other height also sets 0x0040, giving
    // 0x00C0.
    append_u16(height_twips == default_row_height ? 0x0080 : 0x00C0);
    append_u16(default_cell_xf_index);
    seal_length();
}

xls_dbcell_record::xls_dbcell_record(std::uint32_t first_row_distance)
{
    set_type(xls_record_type::dbcell);
    // Each add_offset call appends one 16-bit offset after this distance and reseals.
    append_u32(first_row_distance);
    seal_length();
}

void xls_dbcell_record::add_offset(std::uint16_t offset)
{
    append_u16(offset);
    seal_length();
}

xls_index_record::xls_index_record(std::uint16_t first_row, std::uint16_t last_row,
                                   std::uint16_t /*version*/)
{
    set_type(xls_record_type::index);
    // The 32-bit fields around the row range are written as zero; add_dbcell_position appends one
    // 32-bit position per call after them.
    append_u32(0);
    append_u16(first_row);
    append_u16(static_cast<std::uint16_t>(last_row + 1));
    append_u32(0);
    seal_length();
}

void xls_index_record::add_dbcell_position(std::uint32_t position)
{
    append_u32(position);
    seal_length();
}

xls_label_record::xls_label_record(std::uint16_t row, std::uint16_t column,
                                   const std::string &text, const xls_xf *xf)
{
    // The text length is clamped before it is written as the 16-bit count, and only that many
    // bytes are appended.
    const auto n = static_cast<std::uint16_t>(
        std::min<std::size_t>(text.size(), xls_limits::max_label_chars));
    set_type(xls_record_type::label);
    append_u16(row);
    append_u16(column);
    append_u16(xf_index_of(xf));
    append_u16(n);
    append_bytes(text.data(), n);
    seal_length();
}

xls_number_record::xls_number_record(std::uint16_t row, std::uint16_t column, double value,
                                     const xls_xf *xf)
{
    set_type(xls_record_type::number);
    append_u16(row);
    append_u16(column);
    append_u16(xf_index_of(xf));
    append_double(value);
    seal_length();
}

xls_mergedcells_record::xls_mergedcells_record()
{
    set_type(xls_record_type::mergedcells);
    // This zero count is a placeholder; add_range never updates it, so set_count must be called
    // afterwards to overwrite it through set_u16_at at offset 4.
    append_u16(0);
    seal_length();
}

void xls_mergedcells_record::set_count(std::uint16_t count)
{
    set_u16_at(count, 4);
}

void xls_mergedcells_record::add_range(const xls_merged_range &range)
{
    append_u16(range.first_row);
    append_u16(range.last_row);
    append_u16(range.first_column);
    append_u16(range.last_column);
    seal_length();
}

xls_colinfo_record::xls_colinfo_record(const xls_column_info &info)
{
    set_type(xls_record_type::colinfo);
    append_u16(info.first_column);
    append_u16(info.last_column);
    append_u16(info.width);
    // A null format writes XF index 0 here, not the default 15 that the cell records use.
    append_u16(info.xf ? info.xf->index() : 0);
    append_u16(info.options);
    seal_length();
}

// The payload goes straight to the base constructor with the CONTINUE type, and nothing is
// appended afterwards.
xls_continue_record::xls_continue_record(const std::uint8_t *data, std::uint32_t n)
    : xls_biff_record(xls_record_type::continue_, data, n)
{
}
