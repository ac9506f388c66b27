// The workbook globals: default and shared fonts and cell formats, styles
// and one descriptor per sheet; at the same time the store through which
// every cell is formatted. It yields the globals substream record by record
// and numbers fonts and formats as it goes.
//
// Ownership: the store owns every font and format it holds. add_* and
// replace_* take ownership of the object offered and return the object to
// use, which is the one offered or an equal member (the offered one is then
// deleted). Members never change while they are held, except that writing
// numbers them.
#pragma once

#include "xls_font.h"
#include "xls_format_records.h"
#include "xls_record.h"
#include "xls_xf.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct xls_style {
    std::uint16_t xf_index = 0;
    std::uint8_t builtin_id = 0;
};

// The data of one BOUNDSHEET record.
struct xls_sheet_desc {
    std::uint32_t stream_offset = 0;  // of the sheet's BOF in the "Book" stream
    std::string name;
    std::uint8_t flags = 0;
    // The BOUNDSHEET option word (0: a visible worksheet).
    std::uint16_t options() const;
};

class xls_global_records {
public:
    xls_global_records();
    ~xls_global_records();
    xls_global_records(const xls_global_records &) = delete;
    xls_global_records &operator=(const xls_global_records &) = delete;

    // The first default font (Arial, 200 twips) and the default cell
    // format 15 that every cell without a format of its own uses.
    xls_font *default_font() { return default_fonts_.front().get(); }
    xls_xf *default_cell_xf() { return default_xfs_.back().get(); }

    xls_font *add_font(std::unique_ptr<xls_font> font);
    xls_xf *add_xf(std::unique_ptr<xls_xf> xf);
    // Deletes the member equal to `old` (a snapshot, never a member itself)
    // when there is one, then inserts `fresh` as add_xf does (index kept).
    xls_xf *replace_xf(const xls_xf &old, std::unique_ptr<xls_xf> fresh);
    // The same, `old` given by its identity (taken before its font may go).
    xls_xf *replace_xf(const xls_identity &old, std::unique_ptr<xls_xf> fresh);
    xls_font *replace_font(const xls_font &old, std::unique_ptr<xls_font> fresh);

    // version 0x0500 writes the name with a one-byte length.
    void add_sheet_desc(std::uint32_t stream_offset, std::uint16_t flags, const std::string &name,
                        std::uint16_t version);
    std::size_t sheet_desc_count() const { return sheets_.size(); }
    xls_sheet_desc *sheet_desc(std::size_t i) { return i < sheets_.size() ? sheets_[i].get() : nullptr; }
    xls_sheet_desc *first_sheet_desc() { return sheet_desc(0); }

    // The writer itself adds none; an index of 0 is numbered when written.
    void add_number_format(std::uint16_t index, const std::string &text);

    // The next record of the globals substream (owned by the caller), or
    // null after EOF, which also readies the next pass. `restart` begins a
    // new pass at once.
    std::unique_ptr<xls_biff_record> next_record(bool restart = false);
    // Bytes of the whole substream, headers included; a complete pass, so
    // it numbers fonts and formats as writing will.
    std::int32_t size();

    // Worksheets made over these globals call this once: the first gets 0.
    unsigned register_worksheet() { return worksheets_++; }

    // Members of the two sets in ascending key order (for inspection).
    std::vector<xls_font *> fonts() const;
    std::vector<xls_xf *> xfs() const;
    const std::vector<std::unique_ptr<xls_font>> &default_fonts() const { return default_fonts_; }
    const std::vector<std::unique_ptr<xls_xf>> &default_xfs() const { return default_xfs_; }

private:
    // A member, its key (which orders it) as it was when it was inserted, and
    // its arrival, which orders members whose key texts are the same. The key
    // is taken when the member is first ordered, before any pass numbers it:
    // formats that cells pass through on their way never need one.
    template <typename T> struct member {
        std::unique_ptr<T> object;
        std::uint64_t arrival;
        mutable std::optional<xls_key> order;
    };
    // Sets are keyed by the member's identity as it was when it was inserted.
    using font_set = std::unordered_map<xls_identity, member<xls_font>, xls_identity_hash>;
    using xf_set = std::unordered_map<xls_identity, member<xls_xf>, xls_identity_hash>;

    xls_font *insert_font(std::unique_ptr<xls_font> font);
    xls_xf *insert_xf(std::unique_ptr<xls_xf> xf);
    // The members in ascending key order.
    template <typename T> static std::vector<T *> in_order(const std::unordered_map<xls_identity, member<T>, xls_identity_hash> &set);

    font_set font_set_;
    std::vector<std::unique_ptr<xls_font>> default_fonts_;
    std::vector<std::unique_ptr<xls_number_format>> number_formats_;
    xf_set xf_set_;
    std::vector<std::unique_ptr<xls_xf>> default_xfs_;
    std::vector<xls_style> styles_;
    std::vector<std::unique_ptr<xls_sheet_desc>> sheets_;

    // Generator state of next_record.
    int state_ = 0;
    std::size_t default_font_at_ = 0;
    std::vector<xls_font *> font_order_;   // this pass's members, in order
    std::size_t font_at_ = 0;
    std::size_t number_format_at_ = 0;
    std::size_t default_xf_at_ = 0;
    std::vector<xls_xf *> xf_order_;
    std::size_t xf_at_ = 0;
    std::size_t style_at_ = 0;
    std::size_t sheet_at_ = 0;
    std::uint16_t next_font_index_ = 0;
    std::uint16_t next_xf_index_ = 0;
    std::uint16_t next_format_index_ = 0;

    std::uint32_t next_font_serial_ = 1;
    std::uint64_t next_arrival_ = 0;
    unsigned worksheets_ = 0;
};
