/*
 * Checks that each record builder of the BIFF writer yields its exact bytes. A table of named
 * cases pairs a lambda that builds one record and flattens it with of() against the expected
 * bytes. Every expected array starts with the record type and the data length, both as
 * little-endian 16-bit values, followed by the data. Standalone tests cover truncation of 16-bit
 * fields, the cap on text length, masking of sheet options and the size a record takes once split
 * under continue headers.
 */
#include "xls_biff_records.h"
#include "xls_limits.h"

#include "xls_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using xls_test::bytes;
using xls_test::of;

namespace {

// One table entry. The name becomes the test's suffix, so each name must be unique and a valid
// identifier; make runs only inside the test body.
struct record_case {
    const char *name;
    std::function<bytes()> make;
    bytes expected;
};

// Appends the characters of name after head, so cases whose data ends in text can spell it as a
// string. For "Page_1", six bytes follow the length byte 0x06.
bytes with_name(bytes head, const std::string &name)
{
    head.insert(head.end(), name.begin(), name.end());
    return head;
}

}  // namespace

class BiffRecordBytes : public ::testing::TestWithParam<record_case> {};

TEST_P(BiffRecordBytes, MatchTheLayout)
{
    EXPECT_EQ(GetParam().make(), GetParam().expected);
}

// Lengths in the expected arrays follow from the data. The Label case's 0x0A is eight fixed bytes
// plus the two letters of "Hi", and the Boundsheet case's 0x0D is seven fixed bytes plus the six
// of "Page_1". Values land little-endian: code page 1252 (0x04E4) becomes E4 04, a 300-twip row
// (0x012C) becomes 2C 01, and 1.0 as a double ends in F0 3F. With a null last argument, the label
// and number records hold 0x0F in the word after row and column.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BiffRecordBytes,
    ::testing::Values(
        record_case{"WorksheetBof",
                    [] { return of(xls_bof_record(0x0010, 0x0500)); },
                    {0x09, 0x08, 0x08, 0x00, 0x00, 0x05, 0x10, 0x00, 0x5F, 0x1D, 0xCD, 0x07}},
        record_case{"GlobalsBof",
                    [] { return of(xls_bof_record(0x0005, 0x0500)); },
                    {0x09, 0x08, 0x08, 0x00, 0x00, 0x05, 0x05, 0x00, 0x5F, 0x1D, 0xCD, 0x07}},
        record_case{"Eof", [] { return of(xls_eof_record()); }, {0x0A, 0x00, 0x00, 0x00}},
        record_case{"CodePage1252",
                    [] { return of(xls_codepage_record(1252)); },
                    {0x42, 0x00, 0x02, 0x00, 0xE4, 0x04}},
        record_case{"Window1",
                    [] { return of(xls_window1_record()); },
                    {0x3D, 0x00, 0x12, 0x00, 0x40, 0x02, 0xFC, 0x00, 0xE0, 0x37, 0xE0,
                     0x25, 0x38, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x58, 0x02}},
        record_case{"Window2Selected",
                    [] { return of(xls_window2_record(0x0500)); },
                    {0x3E, 0x02, 0x0A, 0x00, 0xB6, 0x06, 0, 0, 0, 0, 0, 0, 0, 0}},
        record_case{"Window2NotSelected",
                    [] { return of(xls_window2_record(0x0500, false)); },
                    {0x3E, 0x02, 0x0A, 0x00, 0xB6, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}},
        record_case{"RowDefaultHeight",
                    [] { return of(xls_row_record(3, 1, 4, 0x0108)); },
                    {0x08, 0x02, 0x10, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00,
                     0x08, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x0F, 0x00}},
        record_case{"Row300Twips",
                    [] { return of(xls_row_record(3, 1, 4, 300)); },
                    {0x08, 0x02, 0x10, 0x00, 0x03, 0x00, 0x01, 0x00, 0x05, 0x00,
                     0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x0F, 0x00}},
        record_case{"EmptyLabel",
                    [] { return of(xls_label_record(2, 3, "", nullptr)); },
                    {0x04, 0x02, 0x08, 0x00, 0x02, 0x00, 0x03, 0x00, 0x0F, 0x00, 0x00, 0x00}},
        record_case{"Label",
                    [] { return of(xls_label_record(1, 0, "Hi", nullptr)); },
                    {0x04, 0x02, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x02, 0x00,
                     'H', 'i'}},
        record_case{"NumberOne",
                    [] { return of(xls_number_record(0, 0, 1.0, nullptr)); },
                    {0x03, 0x02, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
        record_case{"EmptyMergedCells",
                    [] { return of(xls_mergedcells_record()); },
                    {0xE5, 0x00, 0x02, 0x00, 0x00, 0x00}},
        record_case{"MergedCellsTwoRanges",
                    [] {
                        // Data length 0x12 is the two-byte count plus two ranges of four 16-bit
                        // values each. The test sets the count itself after adding the ranges, and
                        // the first data word reads 2.
                        xls_mergedcells_record r;
                        r.add_range({1, 2, 3, 4});
                        r.add_range({5, 6, 7, 8});
                        r.set_count(2);
                        return of(r);
                    },
                    {0xE5, 0x00, 0x12, 0x00, 0x02, 0x00, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0,
                     8, 0}},
        record_case{"Boundsheet",
                    [] { return of(xls_boundsheet_record(0x1234, 0, "Page_1")); },
                    with_name({0x85, 0x00, 0x0D, 0x00, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x06},
                              "Page_1")},
        record_case{"Style",
                    [] { return of(xls_style_record(16, 3)); },
                    {0x93, 0x02, 0x04, 0x00, 0x10, 0x80, 0x03, 0x00}},
        record_case{"Colinfo",
                    [] {
                        // Only the first and last column and the width are set. The width 3072
                        // (0x0C00) lands as 00 0C after the two column words.
                        xls_column_info info;
                        info.first_column = info.last_column = 3;
                        info.width = 3072;
                        return of(xls_colinfo_record(info));
                    },
                    {0x7D, 0x00, 0x0A, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x0C, 0x00, 0x00,
                     0x00, 0x00}},
        record_case{"DbcellWithOffsets",
                    [] {
                        // The constructor's 34 fills four bytes and each added offset fills two,
                        // for a data length of 8; 0x0102 is written as 02 01.
                        xls_dbcell_record r(34);
                        r.add_offset(14);
                        r.add_offset(0x0102);
                        return of(r);
                    },
                    {0xD7, 0x00, 0x08, 0x00, 34, 0, 0, 0, 14, 0, 0x02, 0x01}},
        record_case{"IndexEmptySheet",
                    [] { return of(xls_index_record(0, 0, 0x0500)); },
                    {0x0B, 0x02, 0x0C, 0x00, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        record_case{"IndexWithPositions",
                    [] {
                        // The second constructor argument is written one higher: 40 as 41 here,
                        // and 0 as 1 in the empty case. Each dbcell position adds four bytes,
                        // taking the data length from 12 to 16.
                        xls_index_record r(2, 40, 0x0500);
                        r.add_dbcell_position(0x11223344);
                        return of(r);
                    },
                    {0x0B, 0x02, 0x10, 0x00, 0, 0, 0, 0, 2, 0, 41, 0, 0, 0, 0, 0, 0x44, 0x33,
                     0x22, 0x11}},
        record_case{"Continue",
                    [] {
                        // The bytes are copied as given after a header of type 0x003C and length
                        // 2.
                        const std::uint8_t d[2] = {0xAB, 0xCD};
                        return of(xls_continue_record(d, 2));
                    },
                    {0x3C, 0x00, 0x02, 0x00, 0xAB, 0xCD}}),
    [](const ::testing::TestParamInfo<record_case> &info) { return std::string(info.param.name); });

// Row 0x12345 and column 0x10001 are masked to 0x2345 and 0x0001 before the call. They land at
// record offsets 4 to 7 as 45 23 01 00.
TEST(BiffRecords, WideValuesKeepTheirLowBits)
{
    const bytes got = of(xls_label_record(0x12345 & 0xFFFF, 0x10001 & 0xFFFF, "", nullptr));
    EXPECT_EQ(got[4], 0x45);
    EXPECT_EQ(got[5], 0x23);
    EXPECT_EQ(got[6], 0x01);
    EXPECT_EQ(got[7], 0x00);
}

// A 300-character text is cut to 255. The label's data becomes eight fixed bytes plus 255, and its
// length word at offset 10 (after the four-byte header and three 16-bit fields) reads 255. The
// boundsheet's data becomes seven fixed bytes plus 255.
TEST(BiffRecords, OverlongTextsAreCutToTheirLengthField)
{
    const std::string long_text(300, 'x');
    const xls_label_record label(0, 0, long_text, nullptr);
    EXPECT_EQ(label.data_length(), 8u + 255u);
    EXPECT_EQ(label.get_u16_at(10), 255);
    const xls_boundsheet_record sheet(0, 0, long_text);
    EXPECT_EQ(sheet.data_length(), 7u + 255u);
}

TEST(BiffRecords, BoundsheetOptionsCopyTheVisibilityBits)
{
    // Bits 0, 1, 8 and 9 pass; bit 2 only with bit 1.
    EXPECT_EQ(xls_boundsheet_record(0, 0x0307, "a").get_u16_at(8), 0x0307);
    // 0x0005 has bits 0 and 2 but not bit 1, so only bit 0 survives.
    EXPECT_EQ(xls_boundsheet_record(0, 0x0005, "a").get_u16_at(8), 0x0001);
    // 0x00F0 has none of the passing bits, so nothing is kept.
    EXPECT_EQ(xls_boundsheet_record(0, 0x00F0, "a").get_u16_at(8), 0x0000);
}

// At most 2000 data bytes follow one header. So 0 and 2000 take one header, 2001 takes two (2001 +
// 8 = 2009), and 4500 splits as 2000, 2000 and 500 under three headers (4500 + 12 = 4512).
TEST(BiffRecords, WrittenSizeCountsContinueHeaders)
{
    EXPECT_EQ(xls_written_size(0), 4u);
    EXPECT_EQ(xls_written_size(2000), 2004u);
    EXPECT_EQ(xls_written_size(2001), 2009u);
    EXPECT_EQ(xls_written_size(4500), 4512u);
    // 249 merge ranges of eight bytes plus the two-byte count come to 1994 data bytes; 250 ranges
    // would reach 2002.
    EXPECT_EQ(xls_limits::max_merges_per_record, 249u);
}
