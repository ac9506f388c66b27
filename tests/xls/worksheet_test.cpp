/*
 * Unit tests that drive xls_worksheet's setters for cells, merges, column widths and row heights,
 * then draw the sheet's BIFF substream through sheet_bytes. sheet_bytes calls next_record from a
 * chosen absolute stream position and cuts long records into CONTINUE pieces. The walker parses
 * those bytes back into typed records, so tests can check record order, fields at byte offsets,
 * and that size() matches the bytes produced. INDEX and DBCELL hold absolute stream positions,
 * which is why many tests start at a nonzero position. Seeded random tests cover merge lookup
 * after cuts and size/position agreement on large mixed sheets.
 */
#include "xls_global_records.h"
#include "xls_limits.h"
#include "xls_worksheet.h"

#include "biff_walker.h"
#include "xls_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using testsupport::biff_record;
using testsupport::walk_biff;
using xls_test::bytes;
using xls_test::sheet_bytes;

namespace {

// The worksheet takes a pointer to the global records it shares with other sheets; here each test
// owns one pair.
struct Worksheet : ::testing::Test {
    xls_global_records globals;
    xls_worksheet sheet{&globals};

    // One pass, checked by the walker and against size().
    std::vector<biff_record> records(std::uint32_t position = 0)
    {
        // size() is taken before the bytes are drawn, so a prediction that differs from the output
        // shows up as a mismatch.
        const std::uint32_t size = sheet.size();
        const bytes b = sheet_bytes(sheet, position);
        EXPECT_EQ(b.size(), size);
        // The start position is passed to the walker so the absolute offsets in INDEX and DBCELL
        // are checked against it.
        const auto walk = walk_biff(b, false, position);
        EXPECT_TRUE(walk.ok()) << walk.report();
        // When the walk does not give exactly one substream, callers get no records; the EXPECT
        // above has already failed the test.
        if (walk.substreams.size() != 1)
            return {};
        return walk.substreams[0].records;
    }
};

std::vector<std::uint16_t> types(const std::vector<biff_record> &rs)
{
    std::vector<std::uint16_t> out;
    for (const auto &r : rs)
        out.push_back(r.type);
    return out;
}

}  // namespace

TEST_F(Worksheet, EmptySheetIs46Bytes)
{
    const auto rs = records();
    // BOF, INDEX, WINDOW2, EOF: 12 + 16 + 14 + 4 = 46 bytes. With no rows, INDEX holds just its 12
    // fixed data bytes, with row bounds 0 and 1.
    EXPECT_EQ(types(rs), (std::vector<std::uint16_t>{0x0809, 0x020B, 0x023E, 0x000A}));
    EXPECT_EQ(sheet.size(), 46u);
    EXPECT_EQ(rs[1].u16(4), 0);
    EXPECT_EQ(rs[1].u16(6), 1);
    EXPECT_EQ(rs[1].data.size(), 12u);
}

TEST_F(Worksheet, SingleLabelIs94BytesWithItsDbcell)
{
    sheet.label(0, 0, "ab");
    // The start at 1000 makes INDEX's DBCELL position absolute.
    const auto rs = records(1000);
    EXPECT_EQ(types(rs), (std::vector<std::uint16_t>{0x0809, 0x020B, 0x0208, 0x0204, 0x00D7,
                                                     0x023E, 0x000A}));
    // 94 is 46, plus 4 for one INDEX entry, plus ROW 20, LABEL 14 and DBCELL 10.
    EXPECT_EQ(sheet.size(), 94u);
    // The DBCELL position at INDEX offset 12: 1000 + BOF 12 + INDEX 20 + ROW 20 + LABEL 14 = 1066.
    EXPECT_EQ(rs[1].u32(12), 1000u + 66u);
    EXPECT_EQ(rs[2].u16(0), 0);
    EXPECT_EQ(rs[2].u16(2), 0);
    EXPECT_EQ(rs[2].u16(4), 1);
    // The ROW covers row 0, columns 0 up to 1 exclusive, at the default height 0x0108 = 264.
    EXPECT_EQ(rs[2].u16(6), 0x0108);
    // DBCELL first gives the distance back to its block's ROW (20 + 14 = 34), then one 16-bit
    // value per row, here 14, the LABEL's size.
    EXPECT_EQ(rs[4].u32(0), 34u);
    EXPECT_EQ(rs[4].u16(4), 14);
}

TEST_F(Worksheet, RecordOrderWithMergesAndColumnWidths)
{
    // Widths are set out of column order and the merge is added before any cell. The output still
    // sorts ROWs, then cells, then DBCELL, MERGEDCELLS and COLINFOs by column.
    sheet.set_column_width(7, 4);
    sheet.set_column_width(2, 9);
    sheet.merge(0, 0, 0, 1);
    sheet.number(1, 4, 2.5);
    sheet.label(0, 0, "ab");
    const auto rs = records(300);
    EXPECT_EQ(types(rs), (std::vector<std::uint16_t>{0x0809, 0x020B, 0x0208, 0x0208, 0x0204,
                                                     0x0203, 0x00D7, 0x00E5, 0x007D, 0x007D,
                                                     0x023E, 0x000A}));
    // 46 + 4 (one block) + 40 (ROWs) + 14 + 18 (cells) + 12 (DBCELL) + 14
    // (MERGEDCELLS) + 28 (COLINFOs).
    EXPECT_EQ(sheet.size(), 176u);
    ASSERT_EQ(rs.size(), 12u);
    EXPECT_EQ(rs[8].u16(0), 2);
    EXPECT_EQ(rs[9].u16(0), 7);
    // Two rows give two DBCELL values: 34 (second ROW 20 plus the LABEL 14) and 18, the NUMBER's
    // size.
    EXPECT_EQ(rs[6].u16(4), 20 + 14);
    EXPECT_EQ(rs[6].u16(6), 18);
}

TEST_F(Worksheet, SecondCellAtAPlaceReplacesTheFirst)
{
    sheet.label(2, 3, "text");
    // A second cell at the same place replaces the first instead of being added, so the count
    // stays 1 across both kind changes.
    sheet.number(2, 3, 7.0);
    ASSERT_EQ(sheet.cell_count(), 1u);
    EXPECT_NE(dynamic_cast<const xls_number_cell *>(sheet.cell_at(2, 3)), nullptr);
    sheet.label(2, 3, "again");
    ASSERT_EQ(sheet.cell_count(), 1u);
    const auto *label = dynamic_cast<const xls_label_cell *>(sheet.cell_at(2, 3));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "again");
    // Record 3, after BOF, INDEX and ROW, is the only cell record, a LABEL.
    EXPECT_EQ(types(records())[3], 0x0204);
}

TEST_F(Worksheet, LongLabelsAreCutWithAnEllipsis)
{
    const std::string s300(300, 'a'), s255(255, 'b'), s256(256, 'c');
    // 300 characters become 252 plus "..." (255). 255 characters are kept unchanged, and 256 are
    // also cut to 255.
    EXPECT_EQ(sheet.label(0, 0, s300)->text(), std::string(252, 'a') + "...");
    EXPECT_EQ(sheet.label(0, 1, s255)->text(), s255);
    EXPECT_EQ(sheet.label(0, 2, s256)->text().size(), 255u);
    // Run only for the walker and size checks on the cut labels.
    records();
}

TEST_F(Worksheet, CellsComeOutInRowThenColumnOrder)
{
    // Cells are added out of order; the records must come out sorted by row, then by column.
    sheet.number(5, 1, 1);
    sheet.label(0, 9, "z");
    sheet.number(5, 0, 2);
    sheet.label(0, 2, "y");
    std::vector<std::pair<int, int>> places;
    for (const auto &r : records())
        if (r.type == 0x0204 || r.type == 0x0203)
            places.push_back({r.u16(0), r.u16(2)});
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 2}, {0, 9}, {5, 0}, {5, 1}}));
}

TEST_F(Worksheet, ThirtyThreeRowsMakeTwoBlocks)
{
    // Rows 0–31 fill the first 32-row block and row 40 starts a second. That gives two DBCELLs and
    // two 4-byte INDEX entries (12 + 8), with row bounds 0 and 41, one past the last row.
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 3; ++c)
            sheet.number(r, c, r * 10 + c);
    sheet.label(40, 7, "last");
    const auto rs = records(512);
    int dbcells = 0;
    for (const auto &r : rs)
        dbcells += r.type == 0x00D7;
    EXPECT_EQ(dbcells, 2);
    EXPECT_EQ(rs[1].data.size(), 12u + 8u);
    EXPECT_EQ(rs[1].u16(4), 0);
    EXPECT_EQ(rs[1].u16(6), 41);
}

TEST_F(Worksheet, RowHeightsAndColumnWidths)
{
    sheet.label(1, 0, "a");
    sheet.label(2, 0, "b");
    sheet.set_row_height(2, 15);
    sheet.set_row_height(9, 40);  // no cell: no ROW
    sheet.set_column_width(3, 10);
    // A second width for the same column replaces the first, giving one COLINFO with 12 × 256 =
    // 3072.
    sheet.set_column_width(3, 12);
    std::vector<std::pair<int, int>> rows;
    std::vector<int> widths;
    for (const auto &r : records()) {
        if (r.type == 0x0208)
            rows.push_back({r.u16(6), r.u16(12)});
        if (r.type == 0x007D) {
            EXPECT_EQ(r.u16(0), 3);
            widths.push_back(r.u16(4));
        }
    }
    // Row 1 keeps the default 264 with flags 0x80. Row 2 was set to 15, giving 300 twentieths, and
    // its flags gain 0x40 to make 0xC0.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{264, 0x80}, {300, 0xC0}}));
    EXPECT_EQ(widths, (std::vector<int>{3072}));
    EXPECT_EQ(sheet.column_width(3), 12);
    // -1 both for a column never set and for column 256, which lies outside the grid.
    EXPECT_EQ(sheet.column_width(4), -1);
    EXPECT_EQ(sheet.column_width(256), -1);
}

TEST_F(Worksheet, OutOfFormatValuesAreClampedOrRefused)
{
    // The grid is rows 0–16383 by columns 0–255. Places past it, and negative rows, give nullptr,
    // while the far corner is accepted.
    EXPECT_EQ(sheet.label(16384, 0, "x"), nullptr);
    EXPECT_EQ(sheet.label(0, 256, "x"), nullptr);
    EXPECT_EQ(sheet.number(-1, 0, 1.0), nullptr);
    EXPECT_NE(sheet.label(16383, 255, "corner"), nullptr);
    EXPECT_EQ(sheet.set_column_width(256, 10), -1);
    EXPECT_EQ(sheet.set_row_height(16384, 10), -1);
    // A merge is refused when its first column is outside the grid. When only its far corner is
    // outside, it is accepted and the corner is clamped to (16383, 255).
    EXPECT_EQ(sheet.merge(0, 256, 0, 300), -1);
    EXPECT_EQ(sheet.merge(10, 250, 20000, 300), 0);
    // Width 475 is held at 255 (65280 in the file) and −3 at 0. Height 5000 would be 100000
    // twentieths, so it is held at 0x7FFF.
    sheet.set_column_width(0, 475);
    sheet.set_column_width(1, -3);
    sheet.set_row_height(16383, 5000);
    // Only the corner label made a cell; the refused calls added nothing.
    EXPECT_EQ(sheet.cell_count(), 1u);
    ASSERT_EQ(sheet.merges().size(), 1u);
    EXPECT_EQ(sheet.merges()[0].last_row, 16383);
    EXPECT_EQ(sheet.merges()[0].last_column, 255);
    std::vector<int> widths;
    int height = 0;
    for (const auto &r : records()) {
        if (r.type == 0x007D)
            widths.push_back(r.u16(4));
        if (r.type == 0x0208)
            height = r.u16(6);
    }
    EXPECT_EQ(widths, (std::vector<int>{255 * 256, 0}));
    EXPECT_EQ(height, 0x7FFF);
}

// Number of ranges to add, and the number of MERGEDCELLS records expected for them.
struct merge_case {
    int ranges;
    int records;
};

class WorksheetMerges : public ::testing::TestWithParam<merge_case> {};

TEST_P(WorksheetMerges, GoInRecordsThatNeedNoContinue)
{
    xls_global_records globals;
    xls_worksheet sheet(&globals);
    // Two-by-two ranges, 100 per band of two rows, so none overlap.
    for (int i = 0; i < GetParam().ranges; ++i)
        sheet.merge(2 * (i / 100), i % 100 * 2, 2 * (i / 100) + 1, i % 100 * 2 + 1);
    const bytes b = sheet_bytes(sheet, 64);
    EXPECT_EQ(b.size(), sheet.size());
    const auto walk = walk_biff(b, false, 64);
    ASSERT_TRUE(walk.ok()) << walk.report();
    const auto merged = walk.substreams[0].of_type(0x00E5);
    // A record holds at most 249 ranges: 2 + 8 × 249 = 1994 data bytes fits one 2000-byte piece,
    // while 250 would need 2002. So 600 ranges need 3 records and 5000 need 21.
    EXPECT_EQ(static_cast<int>(merged.size()), GetParam().records);
    int total = 0;
    for (const auto *r : merged) {
        // A piece count of 1 means the record went out without a CONTINUE.
        EXPECT_EQ(r->pieces, 1);
        total += r->u16(0);
    }
    EXPECT_EQ(total, GetParam().ranges);
    if (!merged.empty()) {
        // The first range is stored as first row 0, last row 1, first column 0, last column 1.
        EXPECT_EQ(merged[0]->u16(2), 0);
        EXPECT_EQ(merged[0]->u16(4), 1);
        EXPECT_EQ(merged[0]->u16(6), 0);
        EXPECT_EQ(merged[0]->u16(8), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, WorksheetMerges,
                         ::testing::Values(merge_case{0, 0}, merge_case{1, 1}, merge_case{249, 1},
                                           merge_case{250, 2}, merge_case{600, 3},
                                           merge_case{5000, 21}),
                         [](const ::testing::TestParamInfo<merge_case> &info) {
                             return "Ranges" + std::to_string(info.param.ranges);
                         });

TEST_F(Worksheet, LargeBlockDbcellGoesOutInPieces)
{
    // 1600 labels over 40 rows. The check passes only if some DBCELL reached the walker in more
    // than one piece.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c)
            sheet.label(r, c, "v");
    const auto rs = records(4096);
    bool split = false;
    for (const auto &r : rs)
        split |= r.type == 0x00D7 && r.pieces > 1;
    EXPECT_TRUE(split);
}

TEST_F(Worksheet, EveryRowOfTheGridMakesAnIndexInPieces)
{
    // One number in every row of the grid. 16384 rows in blocks of 32 make 512 blocks, so INDEX
    // has 12 + 4 × 512 = 2060 data bytes. That is over the 2000-byte piece limit, so it goes out
    // with a CONTINUE.
    for (int r = 0; r <= static_cast<int>(xls_limits::max_row); ++r)
        sheet.number(r, r % 256, r);
    const auto rs = records(100000);
    ASSERT_GE(rs.size(), 2u);
    EXPECT_EQ(rs[1].data.size(), 12u + 4u * 512u);
    EXPECT_GT(rs[1].pieces, 1);
}

// Ranges are found by any of their places; a range cut to one place is
// removed, and the last range takes its position.
TEST_F(Worksheet, MergedRangesAreFoundByPlaceAndCut)
{
    sheet.merge(0, 0, 1, 2);  // A1:C2
    sheet.merge(0, 3, 2, 3);  // D1:D3
    sheet.merge(3, 0, 3, 1);  // A4:B4
    // (1,1) lies in A1:C2 at index 0, (2,3) in D1:D3 at index 1, and (2,0) lies in no range.
    EXPECT_EQ(sheet.merge_at(1, 1), 0);
    EXPECT_EQ(sheet.merge_at(2, 3), 1);
    EXPECT_EQ(sheet.merge_at(2, 0), -1);
    // merge_meeting takes a rectangle: rows 2–3 of column A meet A4:B4 at index 2, while row 2
    // across columns A–C meets nothing.
    EXPECT_EQ(sheet.merge_meeting(2, 0, 3, 0), 2);
    EXPECT_EQ(sheet.merge_meeting(2, 0, 2, 2), -1);
    sheet.shrink_merge(0, 0, 7);  // rows cut, columns never grow
    EXPECT_EQ(sheet.merges()[0].last_row, 0);
    EXPECT_EQ(sheet.merges()[0].last_column, 2);
    // After the cut, place (1,1) no longer belongs to any range.
    EXPECT_EQ(sheet.merge_at(1, 1), -1);
    // Cut to its single place, range 0 is removed. A4:B4 moves from the last index into 0, and
    // D1:D3 stays at 1.
    sheet.shrink_merge(0, 0, 0);
    ASSERT_EQ(sheet.merges().size(), 2u);
    EXPECT_EQ(sheet.merges()[0].first_row, 3);
    EXPECT_EQ(sheet.merge_at(3, 1), 0);
    EXPECT_EQ(sheet.merge_at(0, 3), 1);
    EXPECT_EQ(sheet.merge_at(0, 0), -1);
    const auto rs = records();
    // BOF, INDEX, one MERGEDCELLS holding the 2 remaining ranges, WINDOW2, EOF.
    ASSERT_EQ(rs.size(), 5u);
    EXPECT_EQ(rs[2].type, 0x00E5);
    EXPECT_EQ(rs[2].u16(0), 2);
    // Corners given out of order: kept as given, never cut.
    sheet.merge(9, 5, 7, 4);
    sheet.shrink_merge(2, 0, 0);
    ASSERT_EQ(sheet.merges().size(), 3u);
    EXPECT_EQ(sheet.merges()[2].last_row, 7);
    // (8,4) lies between the reversed corners, yet no range is found for it.
    EXPECT_EQ(sheet.merge_at(8, 4), -1);
}

// Random ranges cut at random: every place finds a range holding it, or
// none when no range does.
TEST(WorksheetMergeLookup, AgreesWithTheRangesAfterCuts)
{
    std::mt19937 rng(21);
    xls_global_records globals;
    xls_worksheet sheet(&globals);
    for (int round = 0; round < 300; ++round) {
        const int r = static_cast<int>(rng() % 30), c = static_cast<int>(rng() % 12);
        // Two rounds in three add a range of up to 4 by 4; otherwise a random existing range is
        // cut to at most 3 rows and columns from its first corner.
        if (rng() % 3 != 0 || sheet.merges().empty()) {
            sheet.merge(r, c, r + static_cast<int>(rng() % 4), c + static_cast<int>(rng() % 4));
        } else {
            const std::size_t p = rng() % sheet.merges().size();
            const xls_merged_range m = sheet.merges()[p];
            sheet.shrink_merge(p, m.first_row + static_cast<int>(rng() % 3), m.first_column + static_cast<int>(rng() % 3));
        }
        // The check runs every tenth round over 34 × 16 places, which covers every range, since
        // ranges reach at most row 32 and column 14.
        if (round % 10 != 9)
            continue;
        for (int row = 0; row < 34; ++row)
            for (int col = 0; col < 16; ++col) {
                bool held = false;
                for (const xls_merged_range &m : sheet.merges())
                    held = held || (m.first_row <= row && row <= m.last_row && m.first_column <= col && col <= m.last_column);
                const int p = sheet.merge_at(row, col);
                // Ranges may overlap, so merge_at only has to return some range that holds the
                // place.
                ASSERT_EQ(p >= 0, held) << round << ": " << row << "," << col;
                if (p < 0)
                    continue;
                const xls_merged_range &m = sheet.merges()[static_cast<std::size_t>(p)];
                ASSERT_TRUE(m.first_row <= row && row <= m.last_row && m.first_column <= col && col <= m.last_column);
            }
    }
}

TEST(WorksheetSelection, OnlyTheFirstSheetOfAWorkbookIsSelected)
{
    xls_global_records globals;
    // Both sheets share one globals; the one built first on it is the selected one.
    xls_worksheet first(&globals), second(&globals);
    EXPECT_TRUE(first.selected());
    EXPECT_FALSE(second.selected());
    const auto window2 = [](xls_worksheet &s) {
        const auto walk = walk_biff(sheet_bytes(s), false);
        for (const auto &r : walk.substreams.at(0).records)
            if (r.type == 0x023E)
                return r.u16(0);
        return std::uint16_t(0);
    };
    // The two WINDOW2 option words differ only by 0x0600.
    EXPECT_EQ(window2(first), 0x06B6);
    EXPECT_EQ(window2(second), 0x00B6);
}

// For random sheets size() equals the bytes produced, and every position the
// substream states (INDEX, DBCELL) is where the walker finds the records.
TEST(WorksheetProperty, SizeAndPositionsMatchTheBytes)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 60; ++round) {
        xls_global_records globals;
        xls_worksheet sheet(&globals);
        const int rows = 1 + static_cast<int>(rng() % 200);
        const int cells = static_cast<int>(rng() % 3000);
        for (int i = 0; i < cells; ++i) {
            // The drawn row is multiplied by 1–3, leaving gaps and spreading cells over up to 597
            // rows, so they fall into many blocks.
            const int r = static_cast<int>(rng() % rows) * (1 + static_cast<int>(rng() % 3));
            const int c = static_cast<int>(rng() % 60);
            if (rng() % 2)
                sheet.label(r, c, std::string(rng() % 300, 'q'));
            else
                sheet.number(r, c, static_cast<double>(rng()));
        }
        const int merges = static_cast<int>(rng() % 700);
        for (int i = 0; i < merges; ++i)
            sheet.merge(static_cast<int>(rng() % 100), static_cast<int>(rng() % 50), 100, 60);
        for (int i = static_cast<int>(rng() % 30); i > 0; --i)
            sheet.set_column_width(static_cast<int>(rng() % 256), static_cast<int>(rng() % 300));
        for (int i = static_cast<int>(rng() % 30); i > 0; --i)
            sheet.set_row_height(static_cast<int>(rng() % rows), static_cast<int>(rng() % 100));
        // A random start position exercises the absolute offsets in INDEX and DBCELL.
        const std::uint32_t position = rng() % 100000;
        const std::uint32_t size = sheet.size();
        const bytes b = sheet_bytes(sheet, position);
        ASSERT_EQ(b.size(), size) << "round " << round;
        const auto walk = walk_biff(b, false, position);
        ASSERT_TRUE(walk.ok()) << "round " << round << "\n" << walk.report();
        // A second pass gives the same bytes.
        ASSERT_EQ(sheet_bytes(sheet, position), b);
    }
}

TEST(WorksheetBook, BoundsheetsPointAtTheirSheets)
{
    xls_global_records globals;
    std::vector<std::unique_ptr<xls_worksheet>> sheets;
    std::vector<xls_worksheet *> raw;
    for (int i = 0; i < 3; ++i) {
        sheets.push_back(std::make_unique<xls_worksheet>(&globals));
        // Each sheet gets a descriptor in the globals, in sheet order; book_bytes later fills each
        // descriptor's stream_offset with the position where that sheet will start.
        globals.add_sheet_desc(0, 0, "Page_" + std::to_string(i + 1), 0x0500);
        raw.push_back(sheets.back().get());
    }
    sheets[0]->label(0, 0, "x");
    for (int i = 0; i < 300; ++i)
        sheets[1]->merge(i, 0, i, 1);
    sheets[2]->number(3, 3, 1.5);
    const auto walk = walk_biff(xls_test::book_bytes(globals, raw));
    EXPECT_TRUE(walk.ok()) << walk.report();
    // The globals plus the three sheets make four substreams.
    EXPECT_EQ(walk.substreams.size(), 4u);
}
