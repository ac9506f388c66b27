// Worksheets and cell formats written through the workbook and read back by
// xlrd and olefile (Gnumeric must open them without complaint too); the
// "Book" stream is also checked by our BIFF walker.
#include "xls_cell.h"
#include "xls_global_records.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include "biff_walker.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Each test gets a fresh temporary directory for the written file and an empty workbook to add
// sheets to.
struct RoundTrip : ::testing::Test {
    testsupport::temp_dir dir;
    xls_workbook book;

    // Writes the workbook, checks its "Book" stream with the walker and
    // returns what xlrd read.
    json save_and_read()
    {
        // Drains the workbook's record iterator into one byte vector, headers included, so the
        // walker sees the whole Book stream in the order it is produced.
        std::vector<std::uint8_t> stream;
        while (auto r = book.next_book_record())
            stream.insert(stream.end(), r->buffer(), r->buffer() + r->length());
        const auto walk = testsupport::walk_biff(stream);
        EXPECT_TRUE(walk.ok()) << walk.report();
        const std::string path = dir.file("book.xls");
        // dump returns 0 when the file was written; that path is then opened both by the xlrd
        // oracle and by Gnumeric.
        EXPECT_EQ(book.dump(path), 0);
        const auto read = testsupport::read_workbook(path);
        // EXPECT rather than ASSERT, so one run reports the walker's, xlrd's and Gnumeric's
        // verdicts together.
        EXPECT_TRUE(read.ok) << read.complaint;
        bool gnumeric = false;
        const std::string complaints = testsupport::gnumeric_complaints(path, gnumeric);
        EXPECT_TRUE(complaints.empty()) << complaints;
        // On a failed read an empty object comes back; the callers' at() lookups then throw, and
        // gtest fails the test instead of letting it check missing data.
        return read.ok ? read.book : json::object();
    }

    static const json *cell(const json &sheet, int row, int col)
    {
        for (const auto &c : sheet.at("cells"))
            if (c.at("row") == row && c.at("col") == col)
                return &c;
        return nullptr;
    }
};

}  // namespace

TEST_F(RoundTrip, PageLikeSheetReadsBack)
{
    xls_worksheet *s = book.add_sheet("Page_1");
    // The label is handed over as 8-bit text and is expected back from xlrd as UTF-8 below.
    xls_cell *title = s->label(0, 0, "Caf\xE9 total");
    title->set_halign(1);
    title->set_valign(0);
    // Font height is in twentieths of a point, so 280 is 14 pt, and xlrd reports the same 280.
    title->set_font_height(280);
    title->set_font_name("Times New Roman");
    // A weight argument of 0 reads back as 700 (bold); the random test below maps 2 to 400.
    title->set_font_weight(0);
    title->set_font_italic(1);
    // Merge arguments are first row, first column, last row, last column, all inclusive, so this
    // is A1:C1.
    s->merge(0, 0, 0, 2);
    xls_cell *n = s->number(1, 1, 42.5);
    // set_border takes side, style and colour. By the checks below, side 0 is bottom, 1 top, 2
    // left and 3 right, and colour 0 is read back as index 8.
    n->set_border(0, 1, 0);
    n->set_border(1, 2, 0);
    n->set_border(2, 3, 0);
    n->set_border(3, 1, 0);
    xls_cell *w = s->label(2, 3, "wrapped");
    w->set_wrap(1);
    s->set_column_width(0, 20);
    s->set_column_width(3, 475);  // beyond BIFF: 255 characters
    // Row height in points: 30 becomes 600 twentieths in the file.
    s->set_row_height(1, 30);

    const json b = save_and_read();
    ASSERT_EQ(b.at("sheets").size(), 1u);
    const json &sh = b.at("sheets").at(0);
    EXPECT_EQ(sh.at("name"), "Page_1");
    EXPECT_TRUE(sh.at("selected").get<bool>());
    // Either BIFF5 or BIFF7 is accepted as the version xlrd detects.
    EXPECT_TRUE(b.at("biff_version") == 50 || b.at("biff_version") == 70);

    const json *t = cell(sh, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->at("type"), "text");
    EXPECT_EQ(t->at("value"), "Caf\xC3\xA9 total");
    const json &txf = b.at("xfs").at(t->at("xf").get<int>());
    EXPECT_EQ(txf.at("hor_align"), 1);
    EXPECT_EQ(txf.at("vert_align"), 0);
    const json &font = b.at("fonts").at(txf.at("font").get<int>());
    EXPECT_EQ(font.at("name"), "Times New Roman");
    EXPECT_EQ(font.at("height"), 280);
    EXPECT_EQ(font.at("weight"), 700);
    EXPECT_TRUE(font.at("italic").get<bool>());

    const json *num = cell(sh, 1, 1);
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->at("type"), "number");
    EXPECT_EQ(num->at("value"), 42.5);
    const json &border = b.at("xfs").at(num->at("xf").get<int>()).at("border");
    EXPECT_EQ(border.at("bottom"), 1);
    EXPECT_EQ(border.at("top"), 2);
    EXPECT_EQ(border.at("left"), 3);
    EXPECT_EQ(border.at("right"), 1);
    EXPECT_EQ(border.at("bottom_colour"), 8);

    const json *wr = cell(sh, 2, 3);
    ASSERT_NE(wr, nullptr);
    EXPECT_EQ(b.at("xfs").at(wr->at("xf").get<int>()).at("wrap"), 1);

    // xlrd gives each range as (first row, row after last, first column, column after last), so
    // the inclusive A1:C1 reads as [0,1,0,3].
    EXPECT_EQ(sh.at("merged"), json::parse("[[0,1,0,3]]"));
    // Widths are in 1/256 of a character: 20 gives 5120, and 475 is held at 255, giving 65280.
    EXPECT_EQ(sh.at("cols").at("0").at("width"), 20 * 256);
    EXPECT_EQ(sh.at("cols").at("3").at("width"), 255 * 256);
    EXPECT_EQ(sh.at("rows").at("1").at("height"), 600);
    // Row 0 never had a height set, so it carries the default 264.
    EXPECT_EQ(sh.at("rows").at("0").at("height"), 264);
}

TEST_F(RoundTrip, LeftBehindFontsAndFormatsAreWritten)
{
    xls_worksheet *s = book.add_sheet("Page_1");
    // Both cells get the same four setter calls in the same order; each call changes the font the
    // cell needs.
    for (int i = 0; i < 2; ++i) {
        xls_cell *c = s->label(i, 0, "x");
        c->set_font_height(240);
        c->set_font_name("Courier New");
        c->set_font_weight(0);
        c->set_font_italic(1);
    }
    const json b = save_and_read();
    // Five defaults, xlrd's placeholder at 4, four fonts of the setters.
    EXPECT_EQ(b.at("fonts").size(), 10u);
    // Identical setter sequences leave both cells on one shared XF, the last of the 17, rather
    // than one XF per cell.
    EXPECT_EQ(b.at("xfs").size(), 17u);
    const json &sh = b.at("sheets").at(0);
    EXPECT_EQ(cell(sh, 0, 0)->at("xf"), 16);
    EXPECT_EQ(cell(sh, 1, 0)->at("xf"), 16);
}

TEST_F(RoundTrip, OnlyTheFirstSheetIsSelected)
{
    // Each sheet gets its own label, so its content can be told apart from the others when read
    // back.
    for (int i = 1; i <= 3; ++i)
        book.add_sheet("Page_" + std::to_string(i))->label(0, 0, "p" + std::to_string(i));
    const json b = save_and_read();
    ASSERT_EQ(b.at("sheets").size(), 3u);
    // Selection follows creation order: only the sheet added first carries the selected flag.
    EXPECT_TRUE(b.at("sheets").at(0).at("selected").get<bool>());
    EXPECT_FALSE(b.at("sheets").at(1).at("selected").get<bool>());
    EXPECT_FALSE(b.at("sheets").at(2).at("selected").get<bool>());
    EXPECT_EQ(b.at("sheets").at(2).at("cells").at(0).at("value"), "p3");
}

TEST_F(RoundTrip, FontsWithCollidingChecksumsKeepTheirNames)
{
    xls_worksheet *s = book.add_sheet("Page_1");
    // Two different names on neighbouring cells must each get its own FONT, so each cell's XF
    // leads back to the name set on it.
    s->label(0, 0, "a")->set_font_name("tjaMqkWGmX");
    s->label(0, 1, "b")->set_font_name("RmdqhIVywo");
    const json b = save_and_read();
    const json &sh = b.at("sheets").at(0);
    // Follows cell, then XF index, then font index, to the name xlrd read.
    const auto font_of = [&](int col) {
        return b.at("fonts").at(b.at("xfs").at(cell(sh, 0, col)->at("xf").get<int>()).at("font").get<int>()).at("name");
    };
    EXPECT_EQ(font_of(0), "tjaMqkWGmX");
    EXPECT_EQ(font_of(1), "RmdqhIVywo");
}

// The reading reports what a spreadsheet program would hide or refuse: a
// value under a merged range elsewhere than at its first place, two ranges
// sharing a place. Empty labels under a range are no fault.
TEST_F(RoundTrip, RangesHidingValuesOrOverlappingAreReported)
{
    // A1 gets a label, B1 a number and C1 an empty label; A1:C1 is merged over them, then C1:D2
    // shares C1.
    xls_worksheet *s = book.add_sheet("Page_1");
    s->label(0, 0, "shown");
    s->number(0, 1, 373250);
    s->label(0, 2, "");
    s->merge(0, 0, 0, 2);
    s->merge(0, 2, 1, 3);
    // The file is dumped and read directly, not through save_and_read, which would expect a clean
    // read and fail here.
    const std::string path = dir.file("book.xls");
    ASSERT_EQ(book.dump(path), 0);
    const auto read = testsupport::read_workbook(path);
    EXPECT_FALSE(read.ok);
    // xlrd reads every number as a float, hence 373250.0. Complaints come one per line, with the
    // hidden value before the overlap.
    EXPECT_EQ(read.complaint, "Page_1: B1 holds 373250.0 under A1:C1\nPage_1: C1:D2 overlaps A1:C1\n");
}

// Bad input: overlong labels, thousands of merges, tens of thousands of
// cells, out-of-grid places. The file opens and holds what fits.
TEST_F(RoundTrip, LargeAndOverlongInputGivesAValidFile)
{
    xls_worksheet *s = book.add_sheet("Page_1");
    // 300 rows of 100 numbers fill rows 0–299.
    for (int r = 0; r < 300; ++r)
        for (int c = 0; c < 100; ++c)
            s->number(r, c, r * 1000 + c);
    // 3000 two-by-two ranges in 30 bands of 100 cover rows 300–359 and columns 0–199, so none
    // covers a value.
    for (int i = 0; i < 3000; ++i)
        s->merge(300 + 2 * (i / 100), 2 * (i % 100), 301 + 2 * (i / 100), 2 * (i % 100) + 1);
    s->label(400, 0, std::string(5000, 'L'));
    // Places outside the grid (row 20000, column 300) give no cell at all.
    EXPECT_EQ(s->label(20000, 0, "lost"), nullptr);
    EXPECT_EQ(s->label(0, 300, "lost"), nullptr);

    const json b = save_and_read();
    const json &sh = b.at("sheets").at(0);
    EXPECT_EQ(sh.at("merged").size(), 3000u);
    // nrows is 401 because of row 400's label. ncols 200 matches only the ranges' last column,
    // 199, since no cell lies beyond column 99.
    EXPECT_EQ(sh.at("nrows"), 401);
    EXPECT_EQ(sh.at("ncols"), 200);
    const json *big = cell(sh, 299, 99);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->at("value"), 299099.0);
    const json *longest = cell(sh, 400, 0);
    ASSERT_NE(longest, nullptr);
    // The 5000 characters are cut to 252 plus "...", 255 in all.
    EXPECT_EQ(longest->at("value"), std::string(252, 'L') + "...");
}

// Random setter sequences on random cells; what xlrd reads must match a
// plain model that keeps every cell's attributes apart.
TEST_F(RoundTrip, RandomFormattingMatchesAPerCellModel)
{
    // Starting values the model assumes for an untouched cell: horizontal 0, vertical 2, no wrap,
    // no left border, and an Arial font at height 200 and weight 400.
    struct model {
        int halign = 0, valign = 2, wrap = 0, left = 0;
        std::string font = "Arial";
        int height = 200, weight = 400;
        bool italic = false;
    };
    xls_worksheet *s = book.add_sheet("Page_1");
    constexpr int n = 30;
    std::vector<model> want(n);
    std::vector<xls_cell *> cells;
    // 30 cells laid out as 5 rows of 6, with labels at even i and numbers at odd i, so both cell
    // kinds take part.
    for (int i = 0; i < n; ++i)
        cells.push_back(i % 2 ? static_cast<xls_cell *>(s->number(i / 6, i % 6, i))
                              : s->label(i / 6, i % 6, "c"));
    // A fixed seed gives the same 600 steps on every run, so a failing cell index can be
    // reproduced.
    std::mt19937 rng(77);
    const char *names[] = {"Arial", "Verdana", "Georgia"};
    for (int step = 0; step < 600; ++step) {
        // Each step draws a cell, a value from 0 to 3 and one of seven setters.
        const int i = static_cast<int>(rng() % n);
        const int v = static_cast<int>(rng() % 4);
        switch (rng() % 7) {
        case 0: cells[i]->set_halign(v); want[i].halign = v; break;
        case 1: cells[i]->set_valign(v); want[i].valign = v; break;
        case 2: cells[i]->set_wrap(v & 1); want[i].wrap = v & 1; break;
        case 3: cells[i]->set_border(2, v, 0); want[i].left = v; break;
        case 4: cells[i]->set_font_name(names[v % 3]); want[i].font = names[v % 3]; break;
        // The model mirrors the setter's mapping: argument 0 reads back as weight 700 and 2 as
        // 400.
        case 5: cells[i]->set_font_weight(v % 2 ? 0 : 2); want[i].weight = v % 2 ? 700 : 400; break;
        default:
            // Heights drawn are 160, 200, 240 or 280.
            cells[i]->set_font_height(static_cast<std::uint16_t>(160 + 40 * v));
            want[i].height = 160 + 40 * v;
            break;
        }
    }
    const json b = save_and_read();
    const json &sh = b.at("sheets").at(0);
    // Every cell is checked, including cells never touched, which must still hold the defaults
    // while neighbouring cells change formats.
    for (int i = 0; i < n; ++i) {
        const json *c = cell(sh, i / 6, i % 6);
        ASSERT_NE(c, nullptr);
        const json &xf = b.at("xfs").at(c->at("xf").get<int>());
        const json &font = b.at("fonts").at(xf.at("font").get<int>());
        EXPECT_EQ(xf.at("hor_align"), want[i].halign) << "cell " << i;
        EXPECT_EQ(xf.at("vert_align"), want[i].valign) << "cell " << i;
        EXPECT_EQ(xf.at("wrap"), want[i].wrap) << "cell " << i;
        EXPECT_EQ(xf.at("border").at("left"), want[i].left) << "cell " << i;
        EXPECT_EQ(font.at("name"), want[i].font) << "cell " << i;
        EXPECT_EQ(font.at("height"), want[i].height) << "cell " << i;
        EXPECT_EQ(font.at("weight"), want[i].weight) << "cell " << i;
    }
}

// The same content gives the same bytes, whatever the heap looks like.
TEST(RoundTripBytes, SameInputSameFile)
{
    testsupport::temp_dir dir;
    // Between cell creations, each build allocates buffers of growing size, offset by padding, so
    // the two workbooks lie at different heap addresses. Output that depended on pointer values or
    // on allocation order would then differ.
    const auto build = [&](const std::string &name, int padding) {
        std::vector<std::unique_ptr<char[]>> noise;
        xls_workbook book;
        for (int page = 1; page <= 2; ++page) {
            xls_worksheet *s = book.add_sheet("Page_" + std::to_string(page));
            for (int i = 0; i < 40; ++i) {
                // The buffers stay alive in noise until the build returns, so their memory cannot
                // be reused for the workbook.
                noise.emplace_back(new char[static_cast<std::size_t>(padding + i)]);
                xls_cell *c = s->label(i, i % 5, "t");
                c->set_font_name(i % 3 ? "Courier" : "Times");
                c->set_font_height(static_cast<std::uint16_t>(200 + 20 * (i % 4)));
                c->set_halign(i % 4);
                c->set_border(i % 4, 1, 0);
            }
        }
        EXPECT_EQ(book.dump(dir.file(name)), 0);
        return testsupport::read_file(dir.file(name));
    };
    const std::string a = build("a.xls", 1);
    // Paddings of 1 and 977 give clearly different heap layouts for otherwise identical content.
    const std::string b = build("b.xls", 977);
    EXPECT_FALSE(a.empty());
    // The files are compared byte for byte.
    EXPECT_TRUE(a == b);
}

// Readers decode 8-bit text by the workbook's own CODEPAGE record, and guess
// from the user's locale (xlrd: ASCII) without one.
TEST_F(RoundTrip, TextReadsInTheCodePageTheWorkbookDeclares)
{
    xls_worksheet *s = book.add_sheet("Page_1");
    // The label's bytes above 0x7F only have a meaning under the code page that the workbook
    // declares.
    s->label(0, 0, "Caf\xE9 \x80" "12 \x96 \x93ok\x94");

    std::vector<std::uint8_t> stream;
    while (auto r = book.next_book_record())
        stream.insert(stream.end(), r->buffer(), r->buffer() + r->length());
    const auto walk = testsupport::walk_biff(stream);
    ASSERT_TRUE(walk.ok()) << walk.report();
    // Substream 0 is the globals, where CODEPAGE and FONT records live.
    const auto &globals = walk.substreams.at(0);
    // Type 0x0042 is CODEPAGE: it appears exactly once, with two data bytes holding 1252.
    const auto pages = globals.of_type(0x0042);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->data.size(), 2u);
    EXPECT_EQ(pages[0]->u16(0), 1252);
    const auto fonts = globals.of_type(0x0031);
    ASSERT_FALSE(fonts.empty());
    // CODEPAGE must come before the first FONT (0x0031).
    EXPECT_LT(pages[0]->position, fonts[0]->position);

    const std::string path = dir.file("book.xls");
    ASSERT_EQ(book.dump(path), 0);
    // as_declared makes the oracle decode text by the workbook's CODEPAGE rather than by its own
    // default.
    const auto read = testsupport::read_workbook(path, testsupport::text_reading::as_declared);
    ASSERT_TRUE(read.ok) << read.complaint;
    EXPECT_EQ(read.book.at("codepage"), 1252);
    const json *t = cell(read.book.at("sheets").at(0), 0, 0);
    ASSERT_NE(t, nullptr);
    // The expected value is the label's bytes decoded under code page 1252 and written as UTF-8.
    EXPECT_EQ(t->at("value"), "Caf\xC3\xA9 \xE2\x82\xAC" "12 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D");
}
