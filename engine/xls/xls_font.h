// A shared font of the workbook. Fonts are owned by the store
// (xls_global_records); formats point at them without owning them.
#pragma once

#include "xls_key.h"

#include <cstdint>
#include <string>

// A font described by table codes, as the store builds its defaults.
struct xls_font_desc {
    std::uint16_t index = 0;
    std::string name;
    std::uint16_t height = 200;  // twips
    int weight_code = 2;
    int underline_code = 0;
    int script_code = 0;
    int color_code = 0;
    std::uint16_t options = 0;
    std::uint8_t family = 0;
    std::uint8_t charset = 0;
};

namespace xls_font_option {
constexpr std::uint16_t italic = 0x0002;
constexpr std::uint16_t strikeout = 0x0008;
constexpr std::uint16_t outline = 0x0010;
constexpr std::uint16_t shadow = 0x0020;
}  // namespace xls_font_option

class xls_font {
public:
    // "Arial", 200 twips, weight 400, colour 0x7FFF.
    xls_font();
    explicit xls_font(const xls_font_desc &desc);
    virtual ~xls_font() = default;
    xls_font(const xls_font &) = delete;
    xls_font &operator=(const xls_font &) = delete;

    // Copies every attribute but the index (which becomes 0) and the use
    // count (which stays).
    void copy_from(const xls_font &other);
    void add_ref() { ++use_count_; }
    bool in_use() const { return use_count_ != 0; }
    std::uint64_t use_count() const { return use_count_; }

    // Every setter marks the key stale. Codes outside their table change
    // nothing. Names beyond 255 bytes are cut.
    void set_index(std::uint16_t index);
    void set_name(const std::string &name);
    void set_height(std::uint16_t twips);
    void set_weight(int code);
    void set_underline(int code);
    void set_script(int code);
    void set_color(int code);
    void set_attributes(std::uint16_t options);
    void set_italic(std::uint8_t on) { set_option(xls_font_option::italic, on); }
    void set_strikeout(std::uint8_t on) { set_option(xls_font_option::strikeout, on); }
    void set_outline(std::uint8_t on) { set_option(xls_font_option::outline, on); }
    void set_shadow(std::uint8_t on) { set_option(xls_font_option::shadow, on); }

    std::uint16_t index() const { return index_; }
    std::string name() const { return name_; }
    std::uint16_t height() const { return height_; }
    std::uint16_t weight() const { return weight_; }
    std::uint8_t underline() const { return underline_; }
    std::uint16_t script() const { return script_; }
    std::uint16_t color() const { return color_; }
    std::uint16_t options() const { return options_; }
    std::uint8_t family() const { return family_; }
    std::uint8_t charset() const { return charset_; }

    // The CRC-32 of the key text, recomputed when stale.
    std::uint32_t key() { return full_key().crc; }
    const xls_key &full_key();
    void compute_key();
    // The fields of the key text, packed, and the name: equal exactly when
    // every field is.
    xls_identity identity() const;

    // Set by the store when the font becomes one of its members: formats
    // name their font by it, so that equal formats share the font object
    // and the order of formats never depends on where a font lies in memory.
    std::uint32_t serial() const { return serial_; }
    void set_serial(std::uint32_t serial) { serial_ = serial; }

private:
    void set_option(std::uint16_t bit, std::uint8_t on);

    std::uint16_t index_ = 0;
    std::string name_ = "Arial";
    std::uint16_t height_ = 200;
    std::uint16_t weight_ = 400;
    std::uint8_t underline_ = 0;
    std::uint16_t script_ = 0;
    std::uint16_t color_ = 0x7FFF;
    std::uint16_t options_ = 0;
    std::uint8_t family_ = 0;
    std::uint8_t charset_ = 0;
    // References ever taken (none is given back): a long document's cells
    // take far more than 16 bits count, and a wrapped count looks unshared.
    std::uint64_t use_count_ = 0;
    xls_key key_;
    bool key_stale_ = true;
    std::uint32_t serial_ = 0;
};
