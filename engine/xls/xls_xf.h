// A shared cell format (XF). Formats are owned by the store
// (xls_global_records); cells point at them without owning them.
#pragma once

#include "xls_key.h"

#include <cstdint>

class xls_font;

// set_border sides.
namespace xls_border_side {
constexpr int bottom = 0;
constexpr int top = 1;
constexpr int left = 2;
constexpr int right = 3;
}  // namespace xls_border_side

namespace xls_xf_kind {
constexpr std::uint8_t style = 0;
constexpr std::uint8_t cell = 1;
}  // namespace xls_xf_kind

class xls_xf {
public:
    // No font, format 0, valign bottom, fill 8 on 9, locked, a cell format,
    // no lines (colour 8).
    xls_xf();
    // All arguments after `font` are table codes (xls_codes.h) except the
    // number format code, locked, hidden, wrap and kind. Adds one to the
    // font's use count.
    xls_xf(std::uint16_t index, xls_font *font, int number_format, int halign, int valign,
           int orientation, int fill_fg, int fill_bg, int pattern, std::uint8_t locked,
           std::uint8_t hidden, std::uint8_t wrap, std::uint8_t kind, int top_style, int top_color,
           int bottom_style, int bottom_color, int left_style, int left_color, int right_style,
           int right_color);
    virtual ~xls_xf() = default;
    xls_xf(const xls_xf &) = delete;
    xls_xf &operator=(const xls_xf &) = delete;

    // Copies the font pointer (use count untouched), the format code and
    // every attribute; the index becomes 0; the use count stays.
    void copy_from(const xls_xf &other);
    // One more user: also one more for the font.
    void add_ref();
    bool in_use() const { return use_count_ != 0; }
    std::uint64_t use_count() const { return use_count_; }

    // Every setter marks the key stale; codes outside their table change
    // nothing else.
    void set_font(xls_font *font);
    void set_number_format(int code);
    void set_halign(int code);
    void set_valign(int code);
    void set_orientation(int code);
    void set_fill_fg_color(int code);
    void set_fill_bg_color(int code);
    void set_fill_pattern(int code);
    void set_locked(std::uint8_t v);
    void set_hidden(std::uint8_t v);
    void set_wrap(std::uint8_t v);
    void set_border(int side, int style_code, int color_code);

    // The store numbers formats when it writes them; the key, computed with
    // index 0, stays as it was.
    void set_index_keeping_key(std::uint16_t index) { index_ = index; }
    std::uint16_t index() const { return index_; }
    xls_font *font() const { return font_; }
    int number_format() const { return number_format_; }
    std::uint8_t halign() const { return halign_; }
    std::uint8_t valign() const { return valign_; }
    std::uint8_t orientation() const { return orientation_; }
    std::uint8_t fill_fg() const { return fill_fg_; }
    std::uint8_t fill_bg() const { return fill_bg_; }
    std::uint8_t pattern() const { return pattern_; }
    std::uint8_t locked() const { return locked_; }
    std::uint8_t hidden() const { return hidden_; }
    std::uint8_t wrap() const { return wrap_; }
    std::uint8_t kind() const { return kind_; }
    std::uint8_t line_style(int side) const;
    std::uint8_t line_color(int side) const;

    // The CRC-32 of the key text, recomputed when stale. The key names the
    // font by its store serial, never by its address or content.
    std::uint32_t key() { return full_key().crc; }
    const xls_key &full_key();
    void compute_key();
    // The fields of the key text, packed: equal exactly when every field is.
    // (The text runs its decimals together, so it could only confuse flags
    // of two digits or more, which no cell ever gets.)
    xls_identity identity() const;

private:
    // References ever taken (none is given back): a long document's cells
    // take far more than 16 bits count, and a wrapped count looks unshared.
    std::uint64_t use_count_ = 0;
    std::uint16_t index_ = 0;
    xls_font *font_ = nullptr;
    int number_format_ = 0;
    std::uint8_t halign_ = 0;
    std::uint8_t valign_ = 2;
    std::uint8_t orientation_ = 0;
    std::uint8_t fill_fg_ = 8;
    std::uint8_t fill_bg_ = 9;
    std::uint8_t pattern_ = 0;
    std::uint8_t locked_ = 1;
    std::uint8_t hidden_ = 0;
    std::uint8_t wrap_ = 0;
    std::uint8_t kind_ = xls_xf_kind::cell;
    // top, bottom, left, right
    std::uint8_t styles_[4] = {0, 0, 0, 0};
    std::uint8_t colors_[4] = {8, 8, 8, 8};
    xls_key key_;
    bool key_stale_ = true;
};
