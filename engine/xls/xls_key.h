// The identity of a shared format or font: the CRC-32 of its key text, with
// the text itself to tell apart the rare texts whose checksums collide.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

struct xls_key {
    std::uint32_t crc = 0;
    std::string text;

    friend bool operator<(const xls_key &a, const xls_key &b)
    {
        return std::tie(a.crc, a.text) < std::tie(b.crc, b.text);
    }
    friend bool operator==(const xls_key &a, const xls_key &b)
    {
        return a.crc == b.crc && a.text == b.text;
    }
    friend bool operator!=(const xls_key &a, const xls_key &b) { return !(a == b); }
};

// Key-text pieces: decimal digits without leading zeros, or one raw byte.
inline void xls_key_decimal(std::string &text, std::uint64_t v) { text += std::to_string(v); }
inline void xls_key_byte(std::string &text, std::uint8_t b) { text += static_cast<char>(b); }
