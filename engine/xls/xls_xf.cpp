/*
 * Builds and edits a cell format whose attributes arrive as table codes and are stored as the
 * bytes xls_codes gives for them. From those bytes it derives a key text with its CRC-32, and a
 * packed identity. Each setter only marks the key stale, and full_key rebuilds it on the next
 * read, so key() after any setter reflects the current fields. Callers name border sides by
 * xls_border_side numbers, while the arrays hold them in top, bottom, left, right slots, and
 * slot_of translates between the two. add_ref raises the use count of the format and also of its
 * font.
 */
#include "xls_xf.h"

#include "xls_codes.h"
#include "xls_crc32.h"
#include "xls_font.h"

namespace {

// Slots of the line arrays, in key order.
constexpr int slot_top = 0;
constexpr int slot_bottom = 1;
constexpr int slot_left = 2;
constexpr int slot_right = 3;

// Bottom (0) and top (1) trade places here, so side 0 lands in slot 1. Any other number gives -1,
// which set_border treats as nothing to change and the line getters read as 0.
int slot_of(int side)
{
    switch (side) {
    case xls_border_side::bottom: return slot_bottom;
    case xls_border_side::top: return slot_top;
    case xls_border_side::left: return slot_left;
    case xls_border_side::right: return slot_right;
    default: return -1;
    }
}

// out is written only when xls_codes knows the code, so an unknown colour keeps the default (8 or
// 9) or the earlier value. Only the low byte of the 16-bit palette value is kept.
void color_byte(int code, std::uint8_t &out)
{
    std::uint16_t v;
    if (xls_codes::color(code, v))
        out = static_cast<std::uint8_t>(v);
}

}  // namespace

xls_xf::xls_xf() = default;

xls_xf::xls_xf(std::uint16_t index, xls_font *font, int number_format, int halign, int valign,
               int orientation, int fill_fg, int fill_bg, int pattern, std::uint8_t locked,
               std::uint8_t hidden, std::uint8_t wrap, std::uint8_t kind, int top_style,
               int top_color, int bottom_style, int bottom_color, int left_style, int left_color,
               int right_style, int right_color)
    : index_(index), font_(font), locked_(locked), hidden_(hidden), wrap_(wrap), kind_(kind)
{
    std::uint16_t format;
    // Only codes 0 to 35 that the table also knows are taken; any other code leaves format 0. The
    // looked-up value is discarded, and the field stores the code itself.
    if (number_format >= 0 && number_format <= 35 && xls_codes::number_format(number_format, format))
        number_format_ = number_format;
    xls_codes::halign(halign, halign_);
    xls_codes::valign(valign, valign_);
    xls_codes::orientation(orientation, orientation_);
    color_byte(fill_fg, fill_fg_);
    color_byte(fill_bg, fill_bg_);
    xls_codes::fill_pattern(pattern, pattern_);
    xls_codes::line_style(top_style, styles_[slot_top]);
    color_byte(top_color, colors_[slot_top]);
    xls_codes::line_style(bottom_style, styles_[slot_bottom]);
    color_byte(bottom_color, colors_[slot_bottom]);
    xls_codes::line_style(left_style, styles_[slot_left]);
    color_byte(left_color, colors_[slot_left]);
    xls_codes::line_style(right_style, styles_[slot_right]);
    color_byte(right_color, colors_[slot_right]);
    // The font gains one reference for each format built with it. The key is computed here, so it
    // carries the index passed in.
    if (font_)
        font_->add_ref();
    compute_key();
}

// The use count and the key are not copied. The key is only marked stale, so the next full_key
// rebuilds it from the copied fields with index 0.
void xls_xf::copy_from(const xls_xf &other)
{
    index_ = 0;
    font_ = other.font_;
    number_format_ = other.number_format_;
    halign_ = other.halign_;
    valign_ = other.valign_;
    orientation_ = other.orientation_;
    fill_fg_ = other.fill_fg_;
    fill_bg_ = other.fill_bg_;
    pattern_ = other.pattern_;
    locked_ = other.locked_;
    hidden_ = other.hidden_;
    wrap_ = other.wrap_;
    kind_ = other.kind_;
    for (int i = 0; i < 4; ++i) {
        styles_[i] = other.styles_[i];
        colors_[i] = other.colors_[i];
    }
    key_stale_ = true;
}

// Each use of the format also counts as a use of its font, so the font's count grows with every
// reference, not once per format.
void xls_xf::add_ref()
{
    ++use_count_;
    if (font_)
        font_->add_ref();
}

void xls_xf::set_font(xls_font *font)
{
    // The new font gains its reference before it is stored. A null font is allowed and keys as
    // serial 0.
    if (font)
        font->add_ref();
    font_ = font;
    key_stale_ = true;
}

void xls_xf::set_number_format(int code)
{
    std::uint16_t format;
    // Any code the table knows is taken here, with no 0 to 35 range. An unknown code keeps the
    // current format but still marks the key stale.
    if (xls_codes::number_format(code, format))
        number_format_ = code;
    key_stale_ = true;
}

void xls_xf::set_halign(int code)
{
    xls_codes::halign(code, halign_);
    key_stale_ = true;
}

void xls_xf::set_valign(int code)
{
    xls_codes::valign(code, valign_);
    key_stale_ = true;
}

void xls_xf::set_orientation(int code)
{
    xls_codes::orientation(code, orientation_);
    key_stale_ = true;
}

void xls_xf::set_fill_fg_color(int code)
{
    color_byte(code, fill_fg_);
    key_stale_ = true;
}

void xls_xf::set_fill_bg_color(int code)
{
    color_byte(code, fill_bg_);
    key_stale_ = true;
}

void xls_xf::set_fill_pattern(int code)
{
    xls_codes::fill_pattern(code, pattern_);
    key_stale_ = true;
}

void xls_xf::set_locked(std::uint8_t v)
{
    locked_ = v;
    key_stale_ = true;
}

void xls_xf::set_hidden(std::uint8_t v)
{
    hidden_ = v;
    key_stale_ = true;
}

void xls_xf::set_wrap(std::uint8_t v)
{
    wrap_ = v;
    key_stale_ = true;
}

void xls_xf::set_border(int side, int style_code, int color_code)
{
    // The key goes stale before any check, so even an unknown side forces a recompute. Style and
    // colour are checked into locals and stored together, so a valid style paired with an unknown
    // colour changes neither.
    key_stale_ = true;
    const int slot = slot_of(side);
    if (slot < 0)
        return;
    std::uint8_t style = styles_[slot];
    std::uint8_t color = colors_[slot];
    // A pair with a code outside its table leaves the side as it was.
    if (!xls_codes::line_style(style_code, style))
        return;
    std::uint16_t palette;
    if (!xls_codes::color(color_code, palette))
        return;
    color = static_cast<std::uint8_t>(palette);
    styles_[slot] = style;
    colors_[slot] = color;
}

// An unknown side reads as style 0, the same as a side with no line.
std::uint8_t xls_xf::line_style(int side) const
{
    const int slot = slot_of(side);
    return slot < 0 ? 0 : styles_[slot];
}

std::uint8_t xls_xf::line_color(int side) const
{
    const int slot = slot_of(side);
    return slot < 0 ? 0 : colors_[slot];
}

const xls_key &xls_xf::full_key()
{
    if (key_stale_)
        compute_key();
    return key_;
}

// The fields are appended in a fixed order: index, font serial, number format, alignment and fill
// bytes, the four flags, then style and colour for each slot.
void xls_xf::compute_key()
{
    std::string text;
    xls_key_decimal(text, index_);
    xls_key_decimal(text, font_ ? font_->serial() : 0);
    xls_key_decimal(text, static_cast<std::uint32_t>(number_format_));
    xls_key_byte(text, halign_);
    xls_key_byte(text, valign_);
    xls_key_byte(text, orientation_);
    xls_key_byte(text, fill_fg_);
    xls_key_byte(text, fill_bg_);
    xls_key_byte(text, pattern_);
    xls_key_decimal(text, locked_);
    xls_key_decimal(text, hidden_);
    xls_key_decimal(text, wrap_);
    xls_key_decimal(text, kind_);
    for (int i = 0; i < 4; ++i) {
        xls_key_byte(text, styles_[i]);
        xls_key_byte(text, colors_[i]);
    }
    // The CRC is taken before the text is moved into the key; in the other order it would hash the
    // moved-from text.
    key_.crc = xls_crc32(text);
    key_.text = std::move(text);
    key_stale_ = false;
}

// Word 0 holds the font serial, with the number format from bit 32. Word 1 holds the index in bits
// 0-15, then halign, valign, orientation, fill fg, fill bg and pattern one byte each. Word 2 holds
// the four flags in its low bytes and the four styles from bit 32. Word 3 holds the four colours.
// For example, top style 1 sets bit 32 of word 2.
xls_identity xls_xf::identity() const
{
    xls_identity id;
    id.words[0] = (font_ ? font_->serial() : 0) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(number_format_)) << 32;
    id.words[1] = index_ | static_cast<std::uint64_t>(halign_) << 16 | static_cast<std::uint64_t>(valign_) << 24 |
                  static_cast<std::uint64_t>(orientation_) << 32 | static_cast<std::uint64_t>(fill_fg_) << 40 |
                  static_cast<std::uint64_t>(fill_bg_) << 48 | static_cast<std::uint64_t>(pattern_) << 56;
    id.words[2] = locked_ | hidden_ << 8 | wrap_ << 16 | static_cast<std::uint64_t>(kind_) << 24;
    for (int i = 0; i < 4; ++i) {
        id.words[2] |= static_cast<std::uint64_t>(styles_[i]) << (32 + 8 * i);
        id.words[3] |= static_cast<std::uint64_t>(colors_[i]) << (8 * i);
    }
    return id;
}
