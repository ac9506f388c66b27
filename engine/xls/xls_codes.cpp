/*
 * Converts the small codes that setters receive into BIFF field values. A code in range either
 * passes through unchanged or selects the table entry at its position. Every function checks the
 * range first and writes value only when it returns true.
 */
#include "xls_codes.h"

#include <iterator>

namespace {

template <typename T, typename V, std::size_t N>
bool lookup(const T (&table)[N], int code, V &value)
{
    // The bound is the array length, so each table's range is its entry count: 40 colours, 19
    // patterns, 4 weights and 5 underlines. A negative code is rejected before the unsigned
    // comparison.
    if (code < 0 || static_cast<std::size_t>(code) >= N)
        return false;
    value = static_cast<V>(table[code]);
    return true;
}

const std::uint8_t colors[] = {8,  16, 10, 14, 45, 60, 53, 52, 51, 47, 59, 19, 50, 13,
                               43, 58, 17, 57, 11, 42, 56, 21, 49, 15, 41, 18, 12, 48,
                               40, 44, 62, 54, 20, 61, 46, 63, 23, 55, 22, 9};
const std::uint8_t patterns[] = {0, 1, 3, 2, 4, 17, 18, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::uint16_t weights[] = {700, 550, 400, 800};
const std::uint8_t underlines[] = {0x00, 0x01, 0x02, 0x21, 0x22};

// Used for fields whose BIFF value equals the code; last is the highest code accepted.
bool identity(int code, int last, std::uint8_t &value)
{
    if (code < 0 || code > last)
        return false;
    value = static_cast<std::uint8_t>(code);
    return true;
}

}  // namespace

namespace xls_codes {

bool halign(int code, std::uint8_t &value) { return identity(code, 6, value); }
bool valign(int code, std::uint8_t &value) { return identity(code, 3, value); }
bool orientation(int code, std::uint8_t &value) { return identity(code, 3, value); }
bool line_style(int code, std::uint8_t &value) { return identity(code, 7, value); }
bool color(int code, std::uint16_t &value) { return lookup(colors, code, value); }
bool fill_pattern(int code, std::uint8_t &value) { return lookup(patterns, code, value); }
bool weight(int code, std::uint16_t &value) { return lookup(weights, code, value); }
bool underline(int code, std::uint8_t &value) { return lookup(underlines, code, value); }

// Works like identity but yields a 16-bit value, which identity's 8-bit output cannot provide.
bool script(int code, std::uint16_t &value)
{
    if (code < 0 || code > 2)
        return false;
    value = static_cast<std::uint16_t>(code);
    return true;
}

bool number_format(int code, std::uint16_t &value)
{
    // Codes 0..22 pass through unchanged; 23..35 become 37..49, so 30 gives 44.
    if (code < 0 || code > 35)
        return false;
    // The built-ins 23..36 are locale-specific and skipped.
    value = static_cast<std::uint16_t>(code <= 22 ? code : code + 14);
    return true;
}

}  // namespace xls_codes
