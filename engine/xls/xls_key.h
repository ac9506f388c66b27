// How shared formats and fonts are told apart and ordered.
//
// Identity: every field that makes two of them differ, packed into a few
// words and compared whole (a font's name besides). The store finds a
// member by it in a hash table, so formatting a cell builds no text.
//
// Order: the key text and its CRC-32 (xls_key). The store writes its
// members in ascending key order, the text telling apart the rare texts
// whose checksums collide; only members need one, computed once each.
#pragma once

#include <array>
#include <cstddef>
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

// The packed fields of a format or font.
struct xls_identity {
    std::array<std::uint64_t, 4> words{};
    std::string name;   // a font's name; empty for formats

    friend bool operator==(const xls_identity &a, const xls_identity &b)
    {
        return a.words == b.words && a.name == b.name;
    }
};

struct xls_identity_hash {
    std::size_t operator()(const xls_identity &id) const
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t w : id.words)
            h = (h ^ w) * 0xFF51AFD7ED558CCDull, h ^= h >> 32;
        return static_cast<std::size_t>(h) ^ std::hash<std::string>()(id.name);
    }
};
