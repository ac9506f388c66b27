// The code tables through which setter arguments become BIFF values.
// A code outside its table yields false and leaves `value` alone: callers
// keep the attribute as it was rather than read outside a table.
#pragma once

#include <cstdint>

namespace xls_codes {

bool halign(int code, std::uint8_t &value);       // 0..6
bool valign(int code, std::uint8_t &value);       // 0..3
bool orientation(int code, std::uint8_t &value);  // 0..3
bool color(int code, std::uint16_t &value);       // 0..39, palette index
bool fill_pattern(int code, std::uint8_t &value); // 0..18
bool line_style(int code, std::uint8_t &value);   // 0..7
bool number_format(int code, std::uint16_t &value);  // 0..35, BIFF format index
bool weight(int code, std::uint16_t &value);      // 0..3: 700, 550, 400, 800
bool underline(int code, std::uint8_t &value);    // 0..4
bool script(int code, std::uint16_t &value);      // 0..2

}  // namespace xls_codes
