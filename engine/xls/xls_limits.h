// What a BIFF5 file can hold, and how long records travel in the stream.
#pragma once

#include <cstdint>

namespace xls_limits {

constexpr std::uint16_t biff5 = 0x0500;
// The code page of every 8-bit text of the file (cells, names, property
// sets): Windows Latin 1.
constexpr std::uint16_t code_page = 1252;

// BIFF5 worksheets hold rows 0..16383 and columns 0..255.
constexpr std::uint32_t max_row = 16383;
constexpr std::uint32_t max_column = 255;
// Widths are 1/256 of a character in 16 bits; Excel stops at 255 characters.
constexpr int max_column_width_chars = 255;
// Bit 15 of a ROW height has another meaning.
constexpr std::uint32_t max_row_height_twips = 0x7FFF;
// LABEL text and FONT names carry a one-byte length.
constexpr std::uint32_t max_label_chars = 255;
constexpr std::uint32_t max_name_bytes = 255;
// Records with more data than this go out as pieces, the rest as CONTINUE.
constexpr std::uint32_t max_piece = 2000;
// Ranges per MERGEDCELLS record, so that none needs a CONTINUE piece.
constexpr std::uint32_t max_merges_per_record = (max_piece - 2) / 8;

}  // namespace xls_limits

// Bytes a record with `data_length` data bytes occupies in the stream, the
// 4-byte headers of its CONTINUE pieces included.
constexpr std::uint32_t xls_written_size(std::uint32_t data_length)
{
    const std::uint32_t pieces =
        data_length <= xls_limits::max_piece
            ? 1
            : (data_length + xls_limits::max_piece - 1) / xls_limits::max_piece;
    return data_length + 4 * pieces;
}
