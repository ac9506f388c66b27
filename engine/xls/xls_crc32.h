// CRC-32 (ISO-HDLC, as zlib and PNG compute it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::uint32_t xls_crc32(const void *bytes, std::size_t n);
inline std::uint32_t xls_crc32(const std::string &text) { return xls_crc32(text.data(), text.size()); }
