/*
 * Stores one font's attributes with a cached key. Each setter writes its field and marks the key
 * stale, and full_key() rebuilds the key text and its CRC-32 only when it is stale. identity()
 * packs the same fields into two 64-bit words plus the name for exact comparison. Both the key and
 * the identity include the index, so the store zeroes it before comparing.
 */
#include "xls_font.h"

#include "xls_codes.h"
#include "xls_crc32.h"
#include "xls_limits.h"

namespace {

// Cuts by bytes: a 300-byte name keeps its first max_name_bytes bytes, and a shorter one comes
// back as it is.
std::string cut_name(const std::string &name)
{
    return name.size() > xls_limits::max_name_bytes ? name.substr(0, xls_limits::max_name_bytes)
                                                     : name;
}

}  // namespace

xls_font::xls_font()
{
    compute_key();
}

xls_font::xls_font(const xls_font_desc &desc)
    : index_(desc.index),
      name_(cut_name(desc.name)),
      height_(desc.height),
      options_(desc.options),
      family_(desc.family),
      charset_(desc.charset)
{
    xls_codes::weight(desc.weight_code, weight_);
    xls_codes::underline(desc.underline_code, underline_);
    xls_codes::script(desc.script_code, script_);
    xls_codes::color(desc.color_code, color_);
    compute_key();
}

void xls_font::copy_from(const xls_font &other)
{
    // Neither serial_ nor the cached key is copied; the key is rebuilt from the copied fields when
    // it is next asked for.
    index_ = 0;
    name_ = other.name_;
    height_ = other.height_;
    weight_ = other.weight_;
    underline_ = other.underline_;
    script_ = other.script_;
    color_ = other.color_;
    options_ = other.options_;
    family_ = other.family_;
    charset_ = other.charset_;
    key_stale_ = true;
}

void xls_font::set_index(std::uint16_t index)
{
    index_ = index;
    key_stale_ = true;
}

void xls_font::set_name(const std::string &name)
{
    name_ = cut_name(name);
    key_stale_ = true;
}

void xls_font::set_height(std::uint16_t twips)
{
    height_ = twips;
    key_stale_ = true;
}

void xls_font::set_weight(int code)
{
    xls_codes::weight(code, weight_);
    key_stale_ = true;
}

void xls_font::set_underline(int code)
{
    xls_codes::underline(code, underline_);
    key_stale_ = true;
}

void xls_font::set_script(int code)
{
    xls_codes::script(code, script_);
    key_stale_ = true;
}

void xls_font::set_color(int code)
{
    xls_codes::color(code, color_);
    key_stale_ = true;
}

void xls_font::set_attributes(std::uint16_t options)
{
    options_ = options;
    key_stale_ = true;
}

void xls_font::set_option(std::uint16_t bit, std::uint8_t on)
{
    // Touches only the given bit: options 0x0002 with strikeout on becomes 0x000A, and turning it
    // off again gives 0x0002.
    options_ = static_cast<std::uint16_t>(on ? options_ | bit : options_ & ~bit);
    key_stale_ = true;
}

const xls_key &xls_font::full_key()
{
    if (key_stale_)
        compute_key();
    return key_;
}

void xls_font::compute_key()
{
    // Fields go in a fixed order, numbers as decimal text and byte fields through xls_key_byte.
    // Changing that order or adding a field changes every key, and with it the store's font order.
    std::string text;
    xls_key_decimal(text, index_);
    text += name_;
    xls_key_decimal(text, height_);
    xls_key_decimal(text, weight_);
    xls_key_byte(text, underline_);
    xls_key_decimal(text, script_);
    xls_key_decimal(text, color_);
    xls_key_decimal(text, options_);
    xls_key_byte(text, family_);
    xls_key_byte(text, charset_);
    key_.crc = xls_crc32(text);
    key_.text = std::move(text);
    key_stale_ = false;
}

xls_identity xls_font::identity() const
{
    xls_identity id;
    // The bit ranges do not overlap: index 0–15, height 16–31, weight 32–47, underline 48–55,
    // family 56–63. The second word holds script, colour, options and charset in the same way.
    id.words[0] = index_ | static_cast<std::uint64_t>(height_) << 16 | static_cast<std::uint64_t>(weight_) << 32 |
                  static_cast<std::uint64_t>(underline_) << 48 | static_cast<std::uint64_t>(family_) << 56;
    id.words[1] = script_ | static_cast<std::uint64_t>(color_) << 16 | static_cast<std::uint64_t>(options_) << 32 |
                  static_cast<std::uint64_t>(charset_) << 48;
    id.name = name_;
    return id;
}
