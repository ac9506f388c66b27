/*
 * Turns a shared XF, font or number format into its globals record. Each constructor sets the
 * record type, appends the fields in record order and seals the length once the body is complete.
 * Values are masked to their field widths before packing, so a value that is too wide is cut and
 * does not spill into its neighbour.
 */
#include "xls_format_records.h"

#include "xls_biff_records.h"
#include "xls_codes.h"
#include "xls_font.h"
#include "xls_limits.h"
#include "xls_xf.h"

#include <algorithm>

xls_xf_record::xls_xf_record(const xls_xf &xf)
{
    const bool style = xf.kind() == xls_xf_kind::style;
    std::uint16_t format_index = 0;
    xls_codes::number_format(xf.number_format(), format_index);

    std::uint16_t protection = static_cast<std::uint16_t>((xf.locked() ? 0x0001 : 0) |
                                                          (xf.hidden() ? 0x0002 : 0));
    if (style)
        protection |= 0xFFF4;  // style bit, parent field 0xFFF

    // Example: halign 2, wrap on, valign 1 and orientation 0 in a cell XF give 0x0002 | 0x0008 |
    // 0x0010 = 0x001A; a style XF also sets the top six bits.
    const std::uint16_t alignment = static_cast<std::uint16_t>(
        (xf.halign() & 0x7) | (xf.wrap() ? 0x0008 : 0) | ((xf.valign() & 0x7) << 4) |
        ((xf.orientation() & 0x3) << 8) | (style ? 0xFC00 : 0));

    // Bit positions: foreground 0–6, background 7–12, pattern 16–21, bottom style 22–24, bottom
    // colour 25–31.
    const std::uint32_t fill_and_bottom =
        (xf.fill_fg() & 0x7Fu) | ((xf.fill_bg() & 0x3Fu) << 7) | ((xf.pattern() & 0x3Fu) << 16) |
        ((xf.line_style(xls_border_side::bottom) & 0x7u) << 22) |
        ((xf.line_color(xls_border_side::bottom) & 0x7Fu) << 25);
    const std::uint32_t other_lines =
        (xf.line_style(xls_border_side::top) & 0x7u) |
        ((xf.line_style(xls_border_side::left) & 0x7u) << 3) |
        ((xf.line_style(xls_border_side::right) & 0x7u) << 6) |
        ((xf.line_color(xls_border_side::top) & 0x7Fu) << 9) |
        ((xf.line_color(xls_border_side::left) & 0x7Fu) << 16) |
        ((xf.line_color(xls_border_side::right) & 0x7Fu) << 23);

    set_type(xls_record_type::xf);
    // This is the index the store gave the font in the current pass; an XF without a font writes
    // 0.
    append_u16(xf.font() ? xf.font()->index() : 0);
    append_u16(format_index);
    append_u16(protection);
    append_u16(alignment);
    append_u32(fill_and_bottom);
    append_u32(other_lines);
    seal_length();
}

xls_font_record::xls_font_record(const xls_font &font)
{
    const std::string name = font.name();
    // The length must fit the one-byte count written before the name, so only the first n bytes of
    // the name follow it.
    const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), xls_limits::max_name_bytes));
    set_type(xls_record_type::font);
    append_u16(font.height());
    append_u16(font.options());
    append_u16(font.color());
    append_u16(font.weight());
    append_u16(font.script());
    append_byte(font.underline());
    append_byte(font.family());
    append_byte(font.charset());
    append_byte(0);
    append_byte(n);
    append_bytes(name.data(), n);
    seal_length();
}

xls_format_record::xls_format_record(const xls_number_format &format)
{
    // The same clamp as for a font name, for the same one-byte count.
    const auto n = static_cast<std::uint8_t>(
        std::min<std::size_t>(format.text.size(), xls_limits::max_name_bytes));
    set_type(xls_record_type::format);
    append_u16(format.index);
    append_byte(n);
    append_bytes(format.text.data(), n);
    seal_length();
}
