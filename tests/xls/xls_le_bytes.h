// Test helpers: little-endian integers read out of written bytes held in a
// string. Reading past the end throws std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace xls_test {

inline std::uint32_t u32_at(const std::string &b, std::size_t pos)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(pos + i));
    return v;
}

inline std::uint16_t u16_at(const std::string &b, std::size_t pos)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b.at(pos)) |
                                      static_cast<std::uint8_t>(b.at(pos + 1)) << 8);
}

}  // namespace xls_test
