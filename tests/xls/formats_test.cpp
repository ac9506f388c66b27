/*
 * Checks the low-level pieces behind formats. These are the CRC-32 that keys fonts, the byte
 * packing of XF, FONT and FORMAT records, and the key text and setters of xls_font. Also covered
 * are the copying and keying of xls_xf, and the xls_codes tables that turn user codes into BIFF
 * values and reject codes outside them.
 */
#include "xls_codes.h"
#include "xls_crc32.h"
#include "xls_font.h"
#include "xls_format_records.h"
#include "xls_xf.h"

#include "xls_bytes.h"

#include <gtest/gtest.h>

#include <string>

using xls_test::bytes;
using xls_test::of;

namespace {

// Takes only the data bytes, without the four-byte header, so expected arrays start at the first
// field.
bytes data_of(const xls_biff_record &r)
{
    return bytes(r.data(), r.data() + r.data_length());
}

// Builds a format with the given index and kind; the remaining constructor values are shared by
// the style and cell cases.
std::unique_ptr<xls_xf> default_xf(std::uint16_t index, std::uint8_t kind)
{
    return std::make_unique<xls_xf>(index, nullptr, 0, 0, 2, 0, 0, 39, 0, 1, 0, 0, kind, 0, 0, 0,
                                    0, 0, 0, 0, 0);
}

}  // namespace

TEST(Crc32, MatchesTheStandardCheckValue)
{
    // 0xCBF43926 is the well-known CRC-32 check value for "123456789"; empty input gives 0.
    EXPECT_EQ(xls_crc32(std::string("123456789")), 0xCBF43926u);
    EXPECT_EQ(xls_crc32(std::string()), 0u);
}

TEST(XfRecord, DefaultStyleAndCellFormatsByteForByte)
{
    EXPECT_EQ(data_of(xls_xf_record(*default_xf(0, xls_xf_kind::style))),
              (bytes{0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0xFC, 0x88, 0x04, 0x00, 0x10, 0x00,
                     0x10, 0x08, 0x04}));
    // The style and cell formats differ only at data bytes 4, 5 and 7.
    const xls_xf_record cell(*default_xf(15, xls_xf_kind::cell));
    EXPECT_EQ(cell.type(), 0x00E0);
    EXPECT_EQ(data_of(cell), (bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20, 0x00, 0x88, 0x04,
                                    0x00, 0x10, 0x00, 0x10, 0x08, 0x04}));
}

TEST(XfRecord, PacksAlignmentWrapBordersAndFont)
{
    xls_font font;
    // Font index 7 lands in d[0], and number code 23 becomes 37 through the code table.
    font.set_index(7);
    xls_xf xf;
    xf.set_font(&font);
    xf.set_halign(1);
    xf.set_valign(0);
    xf.set_wrap(1);
    xf.set_number_format(23);  // BIFF format 37
    xf.set_border(xls_border_side::bottom, 2, 1);  // medium, palette 16
    xf.set_border(xls_border_side::top, 1, 0);
    xf.set_border(xls_border_side::left, 3, 0);
    xf.set_border(xls_border_side::right, 7, 39);  // hair, palette 9
    const bytes d = data_of(xls_xf_record(xf));
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(d[2], 37);
    EXPECT_EQ(d[4], 0x01);
    EXPECT_EQ(d[6], 0x01 | 0x08);  // left, wrap, top
    EXPECT_EQ(d[7], 0x00);
    // d[11] is widened before the shift, since a byte of 0x80 or more shifted by 24 would overflow
    // int.
    const std::uint32_t fill = d[8] | d[9] << 8 | d[10] << 16 | static_cast<std::uint32_t>(d[11]) << 24;
    EXPECT_EQ(fill & 0x7F, 8u);
    // The bottom border's style sits in bits 22 to 24 of this word and its color in bits 25 and
    // up, where color code 1 reads 16.
    EXPECT_EQ((fill >> 22) & 0x7, 2u);
    EXPECT_EQ(fill >> 25, 16u);
    const std::uint32_t lines = d[12] | d[13] << 8 | d[14] << 16 | static_cast<std::uint32_t>(d[15]) << 24;
    // In this word, the top style is bits 0 to 2, left 3 to 5 and right 6 to 8. The top color is
    // bits 9 to 15 (code 0 gives 8), and the right color is bits 23 to 29 (code 39 gives 9).
    EXPECT_EQ(lines & 0x7, 1u);
    EXPECT_EQ((lines >> 3) & 0x7, 3u);
    EXPECT_EQ((lines >> 6) & 0x7, 7u);
    EXPECT_EQ((lines >> 9) & 0x7F, 8u);
    EXPECT_EQ((lines >> 23) & 0x7F, 9u);
}

TEST(FontRecord, FiveLetterNameGivesTwentyDataBytes)
{
    xls_font font;
    font.set_name("Times");
    font.set_height(240);
    font.set_weight(0);
    font.set_italic(1);
    font.set_color(1);
    // Height 240 is F0 00, italic sets option 0x02, color code 1 gives 0x0010, and weight code 0
    // gives 700 (0x02BC). Fourteen fixed bytes, a length byte of 5 and the five letters make
    // twenty.
    const xls_font_record r(font);
    EXPECT_EQ(r.type(), 0x0031);
    EXPECT_EQ(data_of(r), (bytes{0xF0, 0x00, 0x02, 0x00, 0x10, 0x00, 0xBC, 0x02, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x05, 'T', 'i', 'm', 'e', 's'}));
}

TEST(FormatRecord, IndexLengthText)
{
    // Type 0x041E with data length 6: index 164 as two bytes, the length 3, and the three
    // characters.
    EXPECT_EQ(of(xls_format_record({164, "0.0"})),
              (bytes{0x1E, 0x04, 0x06, 0x00, 164, 0, 3, '0', '.', '0'}));
}

TEST(FontKey, DefaultKeyTextIs22Bytes)
{
    xls_font font;
    // The fields are written as text with no separator between the name and the numbers after it,
    // which is how two fonts can share a key text in the globals test. key() is the CRC-32 of this
    // text.
    const std::string expected = std::string("0Arial200400") + '\0' + "0327670" + '\0' + '\0';
    EXPECT_EQ(font.full_key().text, expected);
    EXPECT_EQ(font.full_key().text.size(), 22u);
    EXPECT_EQ(font.key(), xls_crc32(expected));
}

TEST(FontKey, EverySetterChangesTheKey)
{
    xls_font font;
    // key() follows the current fields only, so setting a value back restores the earlier key.
    const std::uint32_t before = font.key();
    font.set_index(3);
    EXPECT_NE(font.key(), before);
    font.set_index(0);
    EXPECT_EQ(font.key(), before);
    font.set_italic(1);
    EXPECT_NE(font.key(), before);
    font.set_italic(0);
    EXPECT_EQ(font.key(), before);
}

TEST(FontCodes, WeightsAndOutOfTableCodes)
{
    xls_font font;
    // Weight codes map through a table. Code 4 lies outside it and leaves the weight alone, while
    // the out-of-table color code 40 gives 0x7FFF instead.
    font.set_weight(2);
    EXPECT_EQ(font.weight(), 400);
    font.set_weight(0);
    EXPECT_EQ(font.weight(), 700);
    font.set_weight(4);  // outside the table: unchanged
    EXPECT_EQ(font.weight(), 700);
    font.set_color(40);
    EXPECT_EQ(font.color(), 0x7FFF);
    font.set_color(39);
    EXPECT_EQ(font.color(), 9);
    font.set_underline(3);
    EXPECT_EQ(font.underline(), 0x21);
}

TEST(XfCopy, ResetsIndexKeepsCountAndFontCount)
{
    xls_font font;
    xls_xf source(5, &font, 0, 3, 1, 0, 0, 39, 0, 1, 0, 1, xls_xf_kind::cell, 0, 0, 0, 0, 0, 0, 0, 0);
    // Creating a format with a font counts one use on the font, and add_ref on the format adds
    // another use to the font.
    EXPECT_EQ(font.use_count(), 1);
    source.add_ref();
    EXPECT_EQ(font.use_count(), 2);
    xls_xf copy;
    copy.add_ref();
    // copy_from takes the fields and the font pointer but resets the index to 0 and keeps the
    // copy's own count. The font's count stays 2, so the copy adds no use to the font.
    copy.copy_from(source);
    EXPECT_EQ(copy.index(), 0);
    EXPECT_EQ(copy.use_count(), 1);
    EXPECT_EQ(copy.font(), &font);
    EXPECT_EQ(font.use_count(), 2);
    EXPECT_EQ(copy.halign(), 3);
    EXPECT_EQ(copy.wrap(), 1);
}

TEST(XfKey, SideOutsideTheFourChangesNothing)
{
    xls_xf a, b;
    b.set_border(4, 1, 0);
    EXPECT_EQ(a.full_key(), b.full_key());
    // The out-of-table halign 7 and fill pattern 19 are ignored, like side 4. Pattern 5 maps to 17
    // and does change the key.
    b.set_halign(7);  // outside the table
    b.set_fill_pattern(19);
    EXPECT_EQ(a.full_key(), b.full_key());
    b.set_fill_pattern(5);
    EXPECT_EQ(b.pattern(), 17);
    EXPECT_NE(a.full_key(), b.full_key());
}

TEST(XfKey, NamesTheFontBySerialNotAddressOrContent)
{
    xls_font f1, f2;  // equal content
    f1.set_serial(1);
    f2.set_serial(2);
    xls_xf a, b, c;
    a.set_font(&f1);
    b.set_font(&f2);
    c.set_font(&f1);
    // Equal-content fonts with different serials give different format keys, and the same font
    // gives the same key.
    EXPECT_NE(a.full_key(), b.full_key());
    EXPECT_EQ(a.full_key(), c.full_key());
}

TEST(Codes, TablesAtTheirEdges)
{
    std::uint16_t v = 0;
    // Number codes 23 to 35 map to code + 14, so 23 gives 37 and 35 gives 49. Code 36, color −1
    // and line style 8 are outside their tables, while fill code 18 maps to 16.
    EXPECT_TRUE(xls_codes::number_format(22, v));
    EXPECT_EQ(v, 22);
    EXPECT_TRUE(xls_codes::number_format(23, v));
    EXPECT_EQ(v, 37);
    EXPECT_TRUE(xls_codes::number_format(35, v));
    EXPECT_EQ(v, 49);
    EXPECT_FALSE(xls_codes::number_format(36, v));
    EXPECT_FALSE(xls_codes::color(-1, v));
    std::uint8_t b = 0;
    EXPECT_TRUE(xls_codes::fill_pattern(18, b));
    EXPECT_EQ(b, 16);
    EXPECT_FALSE(xls_codes::line_style(8, b));
}
