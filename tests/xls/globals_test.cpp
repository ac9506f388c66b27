/*
 * Drives xls_global_records, which yields the workbook globals substream one record per
 * next_record call and returns null after EOF; the next call starts again with BOF. Fonts and
 * formats added to it are pooled by content and numbered after the defaults during a pass, and
 * only those in use are written. Tests compare record type sequences, member indexes, byte sizes
 * and the bytes of repeated passes, and check the output with a BIFF walker.
 */
#include "xls_biff_records.h"
#include "xls_global_records.h"

#include "biff_walker.h"
#include "xls_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using xls_test::bytes;

namespace {

// Runs one full pass; the loop ends on the null that follows EOF.
std::vector<std::unique_ptr<xls_biff_record>> one_pass(xls_global_records &g)
{
    std::vector<std::unique_ptr<xls_biff_record>> out;
    while (auto r = g.next_record())
        out.push_back(std::move(r));
    return out;
}

std::vector<std::uint16_t> types_of(const std::vector<std::unique_ptr<xls_biff_record>> &records)
{
    std::vector<std::uint16_t> out;
    for (const auto &r : records)
        out.push_back(r->type());
    return out;
}

// add_ref gives the format a use count of 1, because members with a count of 0 are left out of the
// output.
std::unique_ptr<xls_xf> xf_with_halign(int code)
{
    auto xf = std::make_unique<xls_xf>();
    xf->set_halign(code);
    xf->add_ref();
    return xf;
}

}  // namespace

TEST(Globals, OneSheetWithoutFormatsInOrder)
{
    xls_global_records g;
    g.add_sheet_desc(0, 0, "Page_1", 0x0500);
    const auto records = one_pass(g);
    // BOF, code page and WINDOW1 come first. Then come five default fonts, sixteen default XFs,
    // six styles, the boundsheet for Page_1 and EOF.
    std::vector<std::uint16_t> expected = {0x0809, 0x0042, 0x003D};
    expected.insert(expected.end(), 5, 0x0031);
    expected.insert(expected.end(), 16, 0x00E0);
    expected.insert(expected.end(), 6, 0x0293);
    expected.push_back(0x0085);
    expected.push_back(0x000A);
    EXPECT_EQ(types_of(records), expected);

    std::vector<std::uint16_t> font_indexes;
    for (const auto &f : g.default_fonts())
        font_indexes.push_back(f->index());
    // The default font indexes skip 4.
    EXPECT_EQ(font_indexes, (std::vector<std::uint16_t>{0, 1, 2, 3, 5}));
    EXPECT_EQ(g.default_xfs()[15]->index(), 15);
    // The code page of the text, before any text.
    EXPECT_EQ(records[1]->data_length(), 2u);
    EXPECT_EQ(records[1]->get_u16_at(4), 1252);
    // The fifth default font: option bit 0, family 2.
    EXPECT_EQ(records[7]->get_u16_at(6), 1);
    EXPECT_EQ(*records[7]->at(15), 2);
    // 532 bytes without sheets, plus the Page_1 boundsheet. That record is a four-byte header,
    // seven fixed data bytes and six letters: 17 = 11 + 6.
    EXPECT_EQ(g.size(), 532 + 11 + 6);
}

TEST(Globals, WithoutSheetsStylesLeadToEof)
{
    xls_global_records g;
    const auto types = types_of(one_pass(g));
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[types.size() - 2], 0x0293);
    EXPECT_EQ(types.back(), 0x000A);
    EXPECT_EQ(g.size(), 532);
}

TEST(Globals, SetMembersInUseAreNumberedAfterTheDefaults)
{
    xls_global_records g;
    auto font = std::make_unique<xls_font>();
    font->set_name("Courier");
    // add_ref marks this font as in use; the idle font below stays at a count of 0.
    font->add_ref();
    xls_font *member = g.add_font(std::move(font));
    auto idle = std::make_unique<xls_font>();
    idle->set_name("Idle");  // never used: not written
    g.add_font(std::move(idle));
    auto xf = xf_with_halign(1);
    xf->set_font(member);
    xls_xf *xf_member = g.add_xf(std::move(xf));
    g.add_xf(std::make_unique<xls_xf>());  // count 0: not written

    const auto records = one_pass(g);
    // Indexes are given during the pass. The used font follows default index 5 as 6, and the used
    // format follows defaults 0 to 15 as 16. The idle font and the unused format are not written,
    // leaving six fonts and seventeen XFs.
    EXPECT_EQ(member->index(), 6);
    EXPECT_EQ(xf_member->index(), 16);
    int fonts = 0, xfs = 0;
    for (const auto &r : records) {
        fonts += r->type() == 0x0031;
        xfs += r->type() == 0x00E0;
    }
    EXPECT_EQ(fonts, 6);
    EXPECT_EQ(xfs, 17);
    // The XF record names the font's index of this pass.
    const auto &last_xf = records[3 + 6 + 16];
    EXPECT_EQ(last_xf->type(), 0x00E0);
    EXPECT_EQ(last_xf->get_u16_at(4), 6);
}

TEST(Globals, PassesRepeatIdentically)
{
    xls_global_records g;
    g.add_sheet_desc(0, 0, "Page_1", 0x0500);
    for (int i = 1; i <= 3; ++i)
        g.add_xf(xf_with_halign(i));
    // size() predicts the byte count of a pass, and two passes give the same bytes.
    const std::int32_t size = g.size();
    const bytes first = xls_test::globals_bytes(g);
    const bytes second = xls_test::globals_bytes(g);
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<std::int32_t>(first.size()), size);
    // After a pass the generator starts again with BOF.
    EXPECT_EQ(g.next_record()->type(), 0x0809);
}

TEST(Globals, NumberFormatsKeepGivenIndexesAndCountOn)
{
    xls_global_records g;
    // Index 0 takes the next number: "a" gets 0, "b" gets 1, and after the given 164, "d" gets
    // 165.
    g.add_number_format(0, "a");
    g.add_number_format(0, "b");
    g.add_number_format(164, "c");
    g.add_number_format(0, "d");
    std::vector<std::uint16_t> indexes;
    for (const auto &r : one_pass(g))
        if (r->type() == 0x041E)
            indexes.push_back(r->get_u16_at(4));
    EXPECT_EQ(indexes, (std::vector<std::uint16_t>{0, 1, 164, 165}));
}

TEST(Globals, AddOfAnEqualFormatReturnsTheMember)
{
    xls_global_records g;
    // The second offer equals the member by content, so add_xf returns the member and the pool
    // stays at one.
    xls_xf *first = g.add_xf(xf_with_halign(2));
    xls_xf *again = g.add_xf(xf_with_halign(2));
    EXPECT_EQ(first, again);
    EXPECT_EQ(g.xfs().size(), 1u);
    EXPECT_EQ(first->use_count(), 1);  // the offered copy's count is not added
}

TEST(Globals, ReplaceDeletesTheOldMemberOrJustInserts)
{
    xls_global_records g;
    g.add_xf(xf_with_halign(1));
    xls_xf snapshot;
    snapshot.set_halign(1);
    // The snapshot finds the member by content (halign 1); replace_xf removes that member and
    // inserts the new format.
    xls_xf *result = g.replace_xf(snapshot, xf_with_halign(3));
    ASSERT_EQ(g.xfs().size(), 1u);
    EXPECT_EQ(g.xfs()[0], result);
    EXPECT_EQ(result->halign(), 3);

    xls_xf unknown;
    unknown.set_halign(5);
    // A snapshot matching no member removes nothing, so the new format is just inserted.
    g.replace_xf(unknown, xf_with_halign(4));
    EXPECT_EQ(g.xfs().size(), 2u);
}

TEST(Globals, FontsWhoseChecksumsCollideStayApart)
{
    // Two key texts with the same CRC-32 (found by search).
    xls_global_records g;
    auto a = std::make_unique<xls_font>();
    a->copy_from(*g.default_font());
    a->set_name("tjaMqkWGmX");
    auto b = std::make_unique<xls_font>();
    b->copy_from(*g.default_font());
    b->set_name("RmdqhIVywo");
    // Equal CRC-32 keys do not merge the fonts, so add_font tells them apart beyond the checksum.
    ASSERT_EQ(a->key(), b->key());
    xls_font *ma = g.add_font(std::move(a));
    xls_font *mb = g.add_font(std::move(b));
    EXPECT_NE(ma, mb);
    EXPECT_EQ(ma->name(), "tjaMqkWGmX");
    EXPECT_EQ(mb->name(), "RmdqhIVywo");
    EXPECT_EQ(g.fonts().size(), 2u);
}

TEST(Globals, FontsWhoseKeyTextsRunTogetherStayApart)
{
    // "Arial2" at 200 twips and "Arial" at 2200 twips have one key text:
    // the name and the height's digits run together.
    xls_global_records g;
    auto a = std::make_unique<xls_font>();
    a->copy_from(*g.default_font());
    a->set_name("Arial2");
    a->set_height(200);
    auto b = std::make_unique<xls_font>();
    b->copy_from(*g.default_font());
    b->set_name("Arial");
    b->set_height(2200);
    // Equal full key texts do not merge them either.
    ASSERT_EQ(a->full_key(), b->full_key());
    xls_font *ma = g.add_font(std::move(a));
    xls_font *mb = g.add_font(std::move(b));
    ASSERT_NE(ma, mb);
    EXPECT_EQ(mb->height(), 2200);
    // Written in the order they came.
    EXPECT_EQ(g.fonts(), (std::vector<xls_font *>{ma, mb}));
}

TEST(Globals, SheetDescriptorsBecomeBoundsheets)
{
    xls_global_records g;
    g.add_sheet_desc(0, 0, "Page_1", 0x0500);
    g.add_sheet_desc(0, 0, "Page_2", 0x0500);
    ASSERT_EQ(g.sheet_desc_count(), 2u);
    EXPECT_EQ(g.first_sheet_desc()->options(), 0);
    // The offset set on the second descriptor shows in its boundsheet's first four data bytes,
    // read as low and high words; the first stays 0.
    g.sheet_desc(1)->stream_offset = 0xABCD;
    std::vector<std::uint32_t> offsets;
    for (const auto &r : one_pass(g))
        if (r->type() == 0x0085)
            offsets.push_back(r->get_u16_at(4) | static_cast<std::uint32_t>(r->get_u16_at(6)) << 16);
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0, 0xABCD}));
    // Index 2 is past the two descriptors and gives null.
    EXPECT_EQ(g.sheet_desc(2), nullptr);
}

TEST(Globals, WalkerAcceptsTheSubstream)
{
    xls_global_records g;
    const auto walk = testsupport::walk_biff(xls_test::globals_bytes(g));
    EXPECT_TRUE(walk.ok()) << walk.report();
    ASSERT_EQ(walk.substreams.size(), 1u);
    // Kind 5 is the value the globals BOF carries in its second data word, as in the GlobalsBof
    // case.
    EXPECT_EQ(walk.substreams[0].kind, 5);
}
