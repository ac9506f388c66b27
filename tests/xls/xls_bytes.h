// Test helpers: the bytes of records and substreams, written as the
// workbook writes them (records over 2000 data bytes cut into CONTINUEs).
#pragma once

#include "xls_biff_records.h"
#include "xls_global_records.h"
#include "xls_limits.h"
#include "xls_record.h"
#include "xls_worksheet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace xls_test {

using bytes = std::vector<std::uint8_t>;

inline bytes of(const xls_record &r)
{
    return bytes(r.buffer(), r.buffer() + r.length());
}

inline void put(bytes &out, const xls_biff_record &r)
{
    const std::uint32_t n = r.data_length();
    if (n <= xls_limits::max_piece) {
        out.insert(out.end(), r.buffer(), r.buffer() + r.length());
        return;
    }
    for (std::uint32_t at = 0; at < n; at += xls_limits::max_piece) {
        const std::uint32_t piece = std::min(n - at, xls_limits::max_piece);
        const xls_biff_record part(at == 0 ? r.type() : xls_record_type::continue_, r.data() + at,
                                   piece);
        out.insert(out.end(), part.buffer(), part.buffer() + part.length());
    }
}

// One pass over the sheet, its BOF at `position`.
inline bytes sheet_bytes(xls_worksheet &sheet, std::uint32_t position = 0)
{
    bytes out;
    while (auto r = sheet.next_record(position))
        put(out, *r);
    return out;
}

inline bytes globals_bytes(xls_global_records &globals)
{
    bytes out;
    while (auto r = globals.next_record())
        put(out, *r);
    return out;
}

// A whole "Book" stream as the workbook lays it out.
inline bytes book_bytes(xls_global_records &globals, std::vector<xls_worksheet *> sheets)
{
    std::uint32_t at = static_cast<std::uint32_t>(globals.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        globals.sheet_desc(i)->stream_offset = at;
        at += sheets[i]->size();
    }
    bytes out = globals_bytes(globals);
    for (auto *sheet : sheets) {
        bytes s = sheet_bytes(*sheet, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

}  // namespace xls_test
