/*
 * Holds the workbook globals and emits the globals substream one record per next_record() call. A
 * state machine walks through BOF, CODEPAGE, WINDOW1, fonts, number formats, XFs, STYLE,
 * BOUNDSHEET and EOF. Shared fonts and XFs live in hash maps keyed by identity, so offering an
 * equal object yields the existing member; defaults sit in plain vectors outside those maps and
 * are always written first. Each pass sorts the maps afresh and numbers fonts, formats and XFs as
 * it emits them, which is why size() runs a full pass and a later writing pass gets the same
 * indexes.
 */
#include "xls_global_records.h"

#include "xls_biff_records.h"
#include "xls_limits.h"

#include <algorithm>

namespace {

constexpr int default_font_count = 5;
constexpr int default_xf_count = 16;
constexpr int fill_bg_code_9 = 39;  // colour code of palette index 9

enum gen_state {
    gen_reset,
    gen_bof,
    gen_codepage,
    gen_window1,
    gen_default_fonts,
    gen_fonts,
    gen_formats,
    gen_default_xfs,
    gen_xfs,
    gen_styles,
    gen_sheets,
    gen_eof,
    gen_done,
};

}  // namespace

// The inverse of add_sheet_desc's mapping for the option bits: flags 0x3A give 0x0006.
std::uint16_t xls_sheet_desc::options() const
{
    std::uint16_t o = 0;
    if (flags & 0x04) o |= 0x0001;
    if (flags & 0x08) o |= 0x0002;
    if (flags & 0x10) o |= 0x0004;
    if (flags & 0x40) o |= 0x0100;
    if (flags & 0x80) o |= 0x0200;
    return o;
}

xls_global_records::xls_global_records()
{
    for (int i = 0; i < default_font_count; ++i) {
        xls_font_desc desc;
        desc.index = static_cast<std::uint16_t>(i);
        desc.name = "Arial";
        if (i == 4) {
            desc.options = 1;
            desc.family = 2;
        }
        auto font = std::make_unique<xls_font>(desc);
        // Two references are taken at once, so in_use() is true for every default font from the
        // start.
        font->add_ref();
        font->add_ref();
        // Serials start at 1 with the defaults; shared fonts get theirs only when they are first
        // inserted.
        font->set_serial(next_font_serial_++);
        default_fonts_.push_back(std::move(font));
    }
    for (int i = 0; i < default_xf_count; ++i) {
        // Entries 0 to 14 are style XFs, and entry 15 is the cell XF that default_cell_xf()
        // returns.
        const std::uint8_t kind = i == default_xf_count - 1 ? xls_xf_kind::cell : xls_xf_kind::style;
        auto xf = std::make_unique<xls_xf>(static_cast<std::uint16_t>(i), nullptr, 0, 0, 2, 0, 0,
                                           fill_bg_code_9, 0, 1, 0, 0, kind, 0, 0, 0, 0, 0, 0, 0, 0);
        xf->add_ref();
        xf->add_ref();
        default_xfs_.push_back(std::move(xf));
    }
    styles_ = {{16, 3}, {17, 6}, {18, 0}, {19, 7}, {0, 4}, {20, 5}};
}

xls_global_records::~xls_global_records() = default;

xls_font *xls_global_records::insert_font(std::unique_ptr<xls_font> font)
{
    if (!font)
        return nullptr;
    // On a match the existing member is returned and `font` is destroyed on return. Only a new
    // member uses up a serial and an arrival number, so duplicates leave both counters unchanged.
    xls_identity id = font->identity();
    auto found = font_set_.find(id);
    if (found != font_set_.end())
        return found->second.object.get();  // the offered one goes with `font`
    font->set_serial(next_font_serial_++);
    xls_font *m = font.get();
    font_set_.emplace(std::move(id), member<xls_font>{std::move(font), next_arrival_++, std::nullopt});
    return m;
}

xls_xf *xls_global_records::insert_xf(std::unique_ptr<xls_xf> xf)
{
    if (!xf)
        return nullptr;
    xls_identity id = xf->identity();
    auto found = xf_set_.find(id);
    if (found != xf_set_.end())
        return found->second.object.get();
    xls_xf *m = xf.get();
    xf_set_.emplace(std::move(id), member<xls_xf>{std::move(xf), next_arrival_++, std::nullopt});
    return m;
}

xls_font *xls_global_records::add_font(std::unique_ptr<xls_font> font)
{
    // The index is part of the identity, so it is zeroed first: two fonts that differ only in
    // index become one member.
    if (font)
        font->set_index(0);
    return insert_font(std::move(font));
}

xls_xf *xls_global_records::add_xf(std::unique_ptr<xls_xf> xf)
{
    if (xf)
        xf->set_index_keeping_key(0);
    return insert_xf(std::move(xf));
}

xls_xf *xls_global_records::replace_xf(const xls_xf &old, std::unique_ptr<xls_xf> fresh)
{
    return replace_xf(old.identity(), std::move(fresh));
}

xls_xf *xls_global_records::replace_xf(const xls_identity &old, std::unique_ptr<xls_xf> fresh)
{
    // Erasing destroys the member, so earlier pointers to it are no longer valid. An identity with
    // no member erases nothing, and the insert still happens.
    xf_set_.erase(old);
    return insert_xf(std::move(fresh));
}

xls_font *xls_global_records::replace_font(const xls_font &old, std::unique_ptr<xls_font> fresh)
{
    font_set_.erase(old.identity());
    return insert_font(std::move(fresh));
}

template <typename T>
std::vector<T *> xls_global_records::in_order(const std::unordered_map<xls_identity, member<T>, xls_identity_hash> &set)
{
    std::vector<const member<T> *> members;
    members.reserve(set.size());
    for (const auto &entry : set) {
        // Because this cached key is reused, numbering members in one pass never reorders them in
        // the next.
        if (!entry.second.order)
            entry.second.order = entry.second.object->full_key();
        members.push_back(&entry.second);
    }
    // Ties on key are broken by arrival, so the order never depends on the map's iteration order.
    std::sort(members.begin(), members.end(), [](const member<T> *a, const member<T> *b) {
        return std::tie(a->order, a->arrival) < std::tie(b->order, b->arrival);
    });
    std::vector<T *> out;
    out.reserve(members.size());
    for (const member<T> *m : members)
        out.push_back(m->object.get());
    return out;
}

void xls_global_records::add_sheet_desc(std::uint32_t stream_offset, std::uint16_t flags,
                                        const std::string &name, std::uint16_t version)
{
    auto desc = std::make_unique<xls_sheet_desc>();
    desc->stream_offset = stream_offset;
    desc->name = name;
    // Bits 0x02 and 0x20 are always set, and 0x01 only for versions other than biff5. Example:
    // flags 0x0006 with biff5 give 0x22 | 0x08 | 0x10 = 0x3A. Flag 0x0004 on its own sets nothing,
    // since it counts only together with 0x0002.
    std::uint8_t b = 0x02 | 0x20;
    if (version != xls_limits::biff5) b |= 0x01;
    if (flags & 0x0001) b |= 0x04;
    if (flags & 0x0002) b |= 0x08;
    if ((flags & 0x0002) && (flags & 0x0004)) b |= 0x10;
    if (flags & 0x0100) b |= 0x40;
    if (flags & 0x0200) b |= 0x80;
    desc->flags = b;
    sheets_.push_back(std::move(desc));
}

void xls_global_records::add_number_format(std::uint16_t index, const std::string &text)
{
    auto format = std::make_unique<xls_number_format>();
    format->index = index;
    // The index is stored as given; next_record replaces a 0 with a running number.
    format->text = text;
    number_formats_.push_back(std::move(format));
}

std::unique_ptr<xls_biff_record> xls_global_records::next_record(bool restart)
{
    if (restart)
        state_ = gen_reset;
    for (;;) {
        switch (state_) {
        case gen_reset:
            // Every counter is reset and both sets are sorted again, so members inserted between
            // passes take part and indexes start over.
            default_font_at_ = 0;
            font_order_ = in_order(font_set_);
            font_at_ = 0;
            number_format_at_ = 0;
            default_xf_at_ = 0;
            xf_order_ = in_order(xf_set_);
            xf_at_ = 0;
            style_at_ = 0;
            sheet_at_ = 0;
            next_font_index_ = 0;
            next_xf_index_ = 0;
            next_format_index_ = 0;
            state_ = gen_bof;
            break;
        case gen_bof:
            state_ = gen_codepage;
            return std::make_unique<xls_bof_record>(xls_substream::globals, xls_limits::biff5);
        case gen_codepage:
            // Before every text, the font names included.
            state_ = gen_window1;
            return std::make_unique<xls_codepage_record>(xls_limits::code_page);
        case gen_window1:
            state_ = gen_default_fonts;
            return std::make_unique<xls_window1_record>();
        case gen_default_fonts: {
            // Ending a group breaks out of the switch only; the loop then runs the next state
            // without returning.
            if (default_font_at_ >= default_fonts_.size()) {
                state_ = gen_fonts;
                break;
            }
            xls_font &font = *default_fonts_[default_font_at_++];
            // Index 4 is never given, as readers expect.
            if (next_font_index_ == 4)
                next_font_index_ = 5;
            // set_index marks the key stale, so the key text now includes the written index. The
            // default fonts get 0, 1, 2, 3 and 5.
            font.set_index(next_font_index_++);
            return std::make_unique<xls_font_record>(font);
        }
        case gen_fonts: {
            if (font_at_ == font_order_.size()) {
                state_ = gen_formats;
                break;
            }
            xls_font &font = *font_order_[font_at_++];
            // A font with no references gets no record and keeps its previous index; the first
            // shared font in use gets 6.
            if (!font.in_use())
                break;
            if (next_font_index_ == 4)
                next_font_index_ = 5;
            font.set_index(next_font_index_++);
            return std::make_unique<xls_font_record>(font);
        }
        case gen_formats: {
            if (number_format_at_ >= number_formats_.size()) {
                state_ = gen_default_xfs;
                break;
            }
            xls_number_format &format = *number_formats_[number_format_at_++];
            // A nonzero index restarts the count there, and zero indexes continue from it: 164, 0,
            // 0 become 164, 165, 166. Since these are stored back, the next pass writes the same
            // indexes.
            if (format.index != 0)
                next_format_index_ = format.index;
            format.index = next_format_index_++;
            return std::make_unique<xls_format_record>(format);
        }
        case gen_default_xfs: {
            if (default_xf_at_ >= default_xfs_.size()) {
                state_ = gen_xfs;
                break;
            }
            xls_xf &xf = *default_xfs_[default_xf_at_++];
            // The default XFs take 0 to 15, so shared XFs are numbered from 16 in key order.
            xf.set_index_keeping_key(next_xf_index_++);
            return std::make_unique<xls_xf_record>(xf);
        }
        case gen_xfs: {
            if (xf_at_ == xf_order_.size()) {
                state_ = gen_styles;
                break;
            }
            xls_xf &xf = *xf_order_[xf_at_++];
            // Unused XFs are skipped and leave no gap in the numbering.
            if (!xf.in_use())
                break;
            xf.set_index_keeping_key(next_xf_index_++);
            return std::make_unique<xls_xf_record>(xf);
        }
        case gen_styles: {
            if (style_at_ >= styles_.size()) {
                state_ = gen_sheets;
                break;
            }
            const xls_style &style = styles_[style_at_++];
            return std::make_unique<xls_style_record>(style.xf_index, style.builtin_id);
        }
        case gen_sheets: {
            if (sheet_at_ >= sheets_.size()) {
                state_ = gen_eof;
                break;
            }
            const xls_sheet_desc &desc = *sheets_[sheet_at_++];
            return std::make_unique<xls_boundsheet_record>(desc.stream_offset, desc.options(),
                                                           desc.name);
        }
        case gen_eof:
            state_ = gen_done;
            return std::make_unique<xls_eof_record>();
        // Reached after EOF: returns null once and resets, so the following call begins a new
        // pass.
        default:
            state_ = gen_reset;
            return nullptr;
        }
    }
}

std::int32_t xls_global_records::size()
{
    std::int64_t total = 0;
    // Counts every record the pass yields, header bytes included through xls_written_size, and
    // stops on the null that readies the next pass.
    for (auto record = next_record(true); record; record = next_record(false))
        total += xls_written_size(record->data_length());
    return static_cast<std::int32_t>(total);
}

std::vector<xls_font *> xls_global_records::fonts() const
{
    // Calling this also fixes the order key of every member not yet ordered.
    return in_order(font_set_);
}

std::vector<xls_xf *> xls_global_records::xfs() const
{
    return in_order(xf_set_);
}
