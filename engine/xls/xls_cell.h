// A worksheet cell and the two interfaces through which the rest of the
// system formats it. Every setter changes this cell's format only, by
// copy-on-write over the formats and fonts shared in the store
// (xls_global_records): other cells sharing the old format keep it.
// Codes are those of xls_codes.h; a code outside its table changes nothing.
#pragma once

#include "xls_record.h"

#include <cstdint>
#include <memory>
#include <string>

class xls_font;
class xls_xf;
class xls_global_records;

class xls_cell_format {
public:
    virtual void set_font(xls_font *font) = 0;  // a font held by the store
    virtual void set_number_format(int code) = 0;   // 0..35
    virtual void set_halign(int code) = 0;          // 0..6: general, left, centre, right, ...
    virtual void set_valign(int code) = 0;          // 0..3: top, centre, bottom, justified
    virtual void set_orientation(int code) = 0;     // 0..3
    virtual void set_fill_fg_color(int code) = 0;   // colour code 0..39
    virtual void set_fill_bg_color(int code) = 0;   // colour code 0..39
    virtual void set_fill_pattern(int code) = 0;    // 0..18
    virtual void set_locked(std::uint8_t v) = 0;
    virtual void set_hidden(std::uint8_t v) = 0;
    virtual void set_wrap(std::uint8_t v) = 0;
    // side 0 bottom, 1 top, 2 left, 3 right; style code 0..7 (none, thin,
    // medium, dashed, ...); colour code 0..39 (0 is palette colour 8).
    virtual void set_border(int side, int style_code, int color_code) = 0;
    virtual ~xls_cell_format() = default;
};

class xls_cell_font {
public:
    virtual void set_font_name(std::string name) = 0;     // at most 255 bytes kept
    virtual void set_font_height(std::uint16_t twips) = 0;
    virtual void set_font_weight(int code) = 0;            // 0..3: 700, 550, 400, 800
    virtual void set_font_underline(int code) = 0;         // 0..4
    virtual void set_font_script(int code) = 0;            // 0..2
    virtual void set_font_color(int code) = 0;             // colour code 0..39
    virtual void set_font_attributes(std::uint16_t options) = 0;
    virtual void set_font_italic(std::uint8_t on) = 0;
    virtual void set_font_strikeout(std::uint8_t on) = 0;
    virtual void set_font_outline(std::uint8_t on) = 0;
    virtual void set_font_shadow(std::uint8_t on) = 0;
    virtual ~xls_cell_font() = default;
};

class xls_cell : public xls_cell_format, public xls_cell_font {
public:
    // Adds one user to `xf` when it is not null (null: the default format).
    xls_cell(std::uint16_t row, std::uint16_t column, xls_xf *xf);
    ~xls_cell() override = default;
    xls_cell(const xls_cell &) = delete;
    xls_cell &operator=(const xls_cell &) = delete;

    // Bytes of the cell's record, header included.
    virtual std::uint32_t record_size() const = 0;
    virtual std::unique_ptr<xls_biff_record> make_record() const = 0;

    void set_font(xls_font *font) override;
    void set_number_format(int code) override;
    void set_halign(int code) override;
    void set_valign(int code) override;
    void set_orientation(int code) override;
    void set_fill_fg_color(int code) override;
    void set_fill_bg_color(int code) override;
    void set_fill_pattern(int code) override;
    void set_locked(std::uint8_t v) override;
    void set_hidden(std::uint8_t v) override;
    void set_wrap(std::uint8_t v) override;
    void set_border(int side, int style_code, int color_code) override;

    void set_font_name(std::string name) override;
    void set_font_height(std::uint16_t twips) override;
    void set_font_weight(int code) override;
    void set_font_underline(int code) override;
    void set_font_script(int code) override;
    void set_font_color(int code) override;
    void set_font_attributes(std::uint16_t options) override;
    void set_font_italic(std::uint8_t on) override;
    void set_font_strikeout(std::uint8_t on) override;
    void set_font_outline(std::uint8_t on) override;
    void set_font_shadow(std::uint8_t on) override;

    std::uint16_t row() const { return row_; }
    std::uint16_t column() const { return column_; }
    // The cell's own format; null means the store's default cell format.
    xls_xf *xf() const { return xf_; }
    // Set by the worksheet when it takes the cell; setters on a cell that
    // belongs to no sheet do nothing.
    void set_globals(xls_global_records *globals) { globals_ = globals; }
    xls_global_records *globals() const { return globals_; }

    bool same_row(const xls_cell &other) const { return row_ == other.row_; }
    bool other_row(const xls_cell &other) const { return row_ != other.row_; }

private:
    template <typename Change> void change_format(Change change);
    template <typename Change> void change_font(Change change);

    xls_global_records *globals_ = nullptr;
    std::uint16_t row_;
    std::uint16_t column_;
    xls_xf *xf_;
};

// A text cell. Texts of 256 characters or more become their first 252
// characters followed by "...".
class xls_label_cell : public xls_cell {
public:
    xls_label_cell(std::uint16_t row, std::uint16_t column, const std::string &text, xls_xf *xf);
    std::uint32_t record_size() const override;
    std::unique_ptr<xls_biff_record> make_record() const override;
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

class xls_number_cell : public xls_cell {
public:
    xls_number_cell(std::uint16_t row, std::uint16_t column, double value, xls_xf *xf);
    std::uint32_t record_size() const override;
    std::unique_ptr<xls_biff_record> make_record() const override;
    double value() const { return value_; }

private:
    double value_;
};
