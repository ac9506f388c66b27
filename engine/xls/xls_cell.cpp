/*
 * Implements cell formatting by copy-on-write over the formats and fonts kept in the global store,
 * and implements the text and number cells that become BIFF records. Each format setter hands a
 * small change to change_format, and each font setter hands one to change_font. Both copy the
 * cell's current format (or the store's default), apply the change to the copy, and then either
 * add the copy to the store or let it replace the original, depending on whether the original has
 * other users. The cell then points at the store's result and takes one reference on it.
 */
#include "xls_cell.h"

#include "xls_biff_records.h"
#include "xls_font.h"
#include "xls_global_records.h"
#include "xls_limits.h"
#include "xls_xf.h"

#include <utility>

xls_cell::xls_cell(std::uint16_t row, std::uint16_t column, xls_xf *xf)
    : row_(row), column_(column), xf_(xf)
{
    // A null format takes no reference; change_format and change_font read null as the store's
    // default cell format.
    if (xf_)
        xf_->add_ref();
}

// Copy-on-write of the cell's format: a shared format is left alone and the
// changed copy joins the store; an unshared one is replaced by the copy.
template <typename Change> void xls_cell::change_format(Change change)
{
    if (!globals_)
        return;
    xls_xf *current = xf_ ? xf_ : globals_->default_cell_xf();
    auto fresh = std::make_unique<xls_xf>();
    fresh->copy_from(*current);
    change(*fresh);
    xls_xf *result;
    // More than one user means another holder exists, for example a second cell (use_count 2). The
    // copy is added beside the original, and the other holder keeps the original unchanged.
    if (current->use_count() > 1) {
        result = globals_->add_xf(std::move(fresh));
    } else {
        // The key is a copy rather than *current, so it stays valid even after replace_xf deletes
        // current.
        xls_xf snapshot;  // as the store knows it: index 0
        snapshot.copy_from(*current);
        fresh->add_ref();
        // May delete `current`, which nothing else holds.
        result = globals_->replace_xf(snapshot, std::move(fresh));
    }
    // In either branch, one reference is taken on whatever the store returned.
    xf_ = result;
    xf_->add_ref();
}

// The same over the format's font: the changed font is a copy of the
// format's font (or of the default font), shared through the store.
template <typename Change> void xls_cell::change_font(Change change)
{
    if (!globals_)
        return;
    xls_xf *current = xf_ ? xf_ : globals_->default_cell_xf();
    // This is decided once, from the format as it stands before the store changes anything. The
    // same answer then chooses between replace_xf and add_xf at the end.
    const bool unshared = current->use_count() <= 1;
    xls_identity before;
    if (unshared) {
        // Taken now: it names the current font, which the store may delete below.
        xls_xf snapshot;
        snapshot.copy_from(*current);
        before = snapshot.identity();
    }
    auto fresh = std::make_unique<xls_xf>();
    fresh->copy_from(*current);
    // A format with no font of its own takes the store's default font as its base. The change then
    // applies on top of the default's other attributes.
    xls_font *source = fresh->font() ? fresh->font() : globals_->default_font();
    auto font = std::make_unique<xls_font>();
    font->copy_from(*source);
    change(*font);
    // The same rule as for formats applies: a font used elsewhere stays and the copy is added,
    // while a font used only here is replaced in place.
    xls_font *chosen = source->use_count() > 1 ? globals_->add_font(std::move(font))
                                               : globals_->replace_font(*source, std::move(font));
    fresh->set_font(chosen);
    // The unshared format is replaced under the identity recorded earlier, because the font that
    // identity was computed from may already be gone.
    xls_xf *result = unshared ? globals_->replace_xf(before, std::move(fresh))
                              : globals_->add_xf(std::move(fresh));
    xf_ = result;
    xf_->add_ref();
}

void xls_cell::set_font(xls_font *font)
{
    change_format([font](xls_xf &xf) { xf.set_font(font); });
}

void xls_cell::set_number_format(int code)
{
    change_format([code](xls_xf &xf) { xf.set_number_format(code); });
}

void xls_cell::set_halign(int code)
{
    change_format([code](xls_xf &xf) { xf.set_halign(code); });
}

void xls_cell::set_valign(int code)
{
    change_format([code](xls_xf &xf) { xf.set_valign(code); });
}

void xls_cell::set_orientation(int code)
{
    change_format([code](xls_xf &xf) { xf.set_orientation(code); });
}

void xls_cell::set_fill_fg_color(int code)
{
    change_format([code](xls_xf &xf) { xf.set_fill_fg_color(code); });
}

void xls_cell::set_fill_bg_color(int code)
{
    change_format([code](xls_xf &xf) { xf.set_fill_bg_color(code); });
}

void xls_cell::set_fill_pattern(int code)
{
    change_format([code](xls_xf &xf) { xf.set_fill_pattern(code); });
}

void xls_cell::set_locked(std::uint8_t v)
{
    change_format([v](xls_xf &xf) { xf.set_locked(v); });
}

void xls_cell::set_hidden(std::uint8_t v)
{
    change_format([v](xls_xf &xf) { xf.set_hidden(v); });
}

void xls_cell::set_wrap(std::uint8_t v)
{
    change_format([v](xls_xf &xf) { xf.set_wrap(v); });
}

void xls_cell::set_border(int side, int style_code, int color_code)
{
    change_format([=](xls_xf &xf) { xf.set_border(side, style_code, color_code); });
}

void xls_cell::set_font_name(std::string name)
{
    // The name is captured by reference; the lambda runs inside change_font, before name goes out
    // of scope.
    change_font([&name](xls_font &font) { font.set_name(name); });
}

void xls_cell::set_font_height(std::uint16_t twips)
{
    change_font([twips](xls_font &font) { font.set_height(twips); });
}

void xls_cell::set_font_weight(int code)
{
    change_font([code](xls_font &font) { font.set_weight(code); });
}

void xls_cell::set_font_underline(int code)
{
    change_font([code](xls_font &font) { font.set_underline(code); });
}

void xls_cell::set_font_script(int code)
{
    change_font([code](xls_font &font) { font.set_script(code); });
}

void xls_cell::set_font_color(int code)
{
    change_font([code](xls_font &font) { font.set_color(code); });
}

void xls_cell::set_font_attributes(std::uint16_t options)
{
    change_font([options](xls_font &font) { font.set_attributes(options); });
}

void xls_cell::set_font_italic(std::uint8_t on)
{
    change_font([on](xls_font &font) { font.set_italic(on); });
}

void xls_cell::set_font_strikeout(std::uint8_t on)
{
    change_font([on](xls_font &font) { font.set_strikeout(on); });
}

void xls_cell::set_font_outline(std::uint8_t on)
{
    change_font([on](xls_font &font) { font.set_outline(on); });
}

void xls_cell::set_font_shadow(std::uint8_t on)
{
    change_font([on](xls_font &font) { font.set_shadow(on); });
}

namespace {

std::string fit_label(const std::string &text)
{
    // Texts within the limit are kept whole. A longer text keeps its first max_label_chars - 3
    // bytes plus "...", which makes exactly max_label_chars in all.
    if (text.size() <= xls_limits::max_label_chars)
        return text;
    return text.substr(0, xls_limits::max_label_chars - 3) + "...";
}

}  // namespace

xls_label_cell::xls_label_cell(std::uint16_t row, std::uint16_t column, const std::string &text,
                               xls_xf *xf)
    : xls_cell(row, column, xf), text_(fit_label(text))
{
}

std::uint32_t xls_label_cell::record_size() const
{
    // A fixed 12 bytes plus one per byte of the stored text, so "abc" gives 15.
    return 12 + static_cast<std::uint32_t>(text_.size());
}

std::unique_ptr<xls_biff_record> xls_label_cell::make_record() const
{
    // The record receives the cell's own format pointer, which is null when the cell uses the
    // default format.
    return std::make_unique<xls_label_record>(row(), column(), text_, xf());
}

xls_number_cell::xls_number_cell(std::uint16_t row, std::uint16_t column, double value, xls_xf *xf)
    : xls_cell(row, column, xf), value_(value)
{
}

std::uint32_t xls_number_cell::record_size() const
{
    // A fixed size: the 4-byte header, 2 bytes each for row, column and format index, and the
    // 8-byte double make 18.
    return 18;
}

std::unique_ptr<xls_biff_record> xls_number_cell::make_record() const
{
    return std::make_unique<xls_number_record>(row(), column(), value_, xf());
}
