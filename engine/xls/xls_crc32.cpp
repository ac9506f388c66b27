/*
 * Computes CRC-32 byte by byte from a 256-entry table, where entry i is byte i run through eight
 * shift-and-conditional-xor steps; the running value starts as all ones and is inverted at the
 * end.
 */
#include "xls_crc32.h"

#include <array>

namespace {

std::array<std::uint32_t, 256> make_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

std::uint32_t xls_crc32(const void *bytes, std::size_t n)
{
    // Built on the first call only.
    static const std::array<std::uint32_t, 256> table = make_table();
    const auto *p = static_cast<const std::uint8_t *>(bytes);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
