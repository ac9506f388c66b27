/*
 * Tests xls_workbook end to end. Sheets are filled through xls_worksheet cells, the "Book" record
 * stream is read through next_book_record, and dump writes the file that the external
 * read_workbook reader and, when installed, ssconvert decode. The stream checks walk the BIFF
 * records and follow the stream positions held in BOUNDSHEET, INDEX and DBCELL records.
 * File-system tests run dump or can_write in a forked child, often as an unprivileged user or
 * under a file-size limit. They then check for an error code, no stray temporary file and an old
 * destination left as it was.
 */
#include "xls_workbook.h"

#include "run_process.h"
#include "workbook_oracle.h"
#include "xls_cell.h"
#include "xls_global_records.h"
#include "xls_le_bytes.h"
#include "xls_worksheet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using nlohmann::json;
using testsupport::read_file;
using testsupport::temp_dir;
using testsupport::write_file;

using xls_test::u16_at;
using xls_test::u32_at;

namespace {

// The "Book" stream as the generator produces it.
std::string book_bytes(xls_workbook &wb)
{
    // next_book_record returns null at the end of the stream. Each record's buffer and length
    // include its 4-byte header, which walk_book later parses.
    std::string out;
    while (std::unique_ptr<xls_biff_record> r = wb.next_book_record())
        out.append(reinterpret_cast<const char *>(r->buffer()), r->length());
    return out;
}

struct biff_record {
    std::size_t offset;
    std::uint16_t type;
    std::string data;  // CONTINUE pieces joined on
};

// Walks a "Book" stream written from the BIFF5 layout: joins CONTINUE
// pieces, and checks that every BOUNDSHEET names a worksheet BOF, every INDEX
// entry a DBCELL, and every DBCELL the first ROW of its block. Returns the
// records of the globals and all sheets; stops after the last EOF.
std::vector<biff_record> walk_book(const std::string &b, std::size_t sheets)
{
    // type_at maps the offset of every record header, CONTINUE pieces included. A stored position
    // that points into a record or at a piece is therefore reported with the wrong type (-1 or
    // 0x003C).
    std::vector<biff_record> records;
    std::map<std::size_t, std::uint16_t> type_at;
    std::size_t pos = 0, eofs = 0;
    // Each record is a 2-byte type and a 2-byte data length followed by the data. The walk stops
    // after sheets + 1 EOF records (the globals plus each sheet) or when no full header remains.
    while (eofs < sheets + 1 && pos + 4 <= b.size()) {
        const std::uint16_t type = u16_at(b, pos), n = u16_at(b, pos + 2);
        EXPECT_LE(pos + 4 + n, b.size());
        type_at[pos] = type;
        // A CONTINUE piece extends the previous record's data instead of starting a new record.
        if (type == 0x003C && !records.empty())
            records.back().data += b.substr(pos + 4, n);
        else
            records.push_back({pos, type, b.substr(pos + 4, n)});
        if (type == 0x000A)
            ++eofs;
        pos += 4 + n;
    }
    EXPECT_EQ(eofs, sheets + 1);
    auto type_of = [&](std::size_t at) { return type_at.count(at) ? int(type_at[at]) : -1; };
    std::size_t boundsheets = 0;
    for (const biff_record &r : records) {
        if (r.type == 0x0085) {
            ++boundsheets;
            // BOUNDSHEET data begins with the 4-byte stream position of the sheet's BOF, whose
            // substream type at +6 must be 0x0010.
            const std::uint32_t bof = u32_at(r.data, 0);
            EXPECT_EQ(type_of(bof), 0x0809) << "BOUNDSHEET at " << r.offset;
            if (type_of(bof) == 0x0809) {
                EXPECT_EQ(u16_at(b, bof + 6), 0x0010);
            }
        }
        if (r.type == 0x020B) {
            // INDEX entries, each the 4-byte position of a DBCELL, start at data offset 12.
            for (std::size_t e = 12; e + 4 <= r.data.size(); e += 4) {
                const std::uint32_t dbcell = u32_at(r.data, e);
                EXPECT_EQ(type_of(dbcell), 0x00D7) << "INDEX entry " << e;
                if (type_of(dbcell) == 0x00D7) {
                    // A DBCELL's first data field is the distance back from that DBCELL to the
                    // first ROW of its block.
                    EXPECT_EQ(type_of(dbcell - u32_at(b, dbcell + 4)), 0x0208) << "DBCELL at " << dbcell;
                }
            }
        }
    }
    EXPECT_EQ(boundsheets, sheets);
    return records;
}

// Runs `body` in a child process and returns its result (-128..127).
int in_child(const std::function<int()> &body)
{
    // The body runs in a forked copy of the process. A privilege drop, umask or size limit in it
    // leaves the test process untouched, and the workbook built before the fork is available to
    // it.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(static_cast<unsigned char>(body()));
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return static_cast<signed char>(WEXITSTATUS(status));
}

bool drop_to_nobody()
{
    // Without root the process is already unprivileged and is used as it is.
    if (geteuid() != 0)
        return true;
    // Groups are dropped first, then the group id, then the user id, since after giving up the
    // user id the process can no longer change its groups. Both ids become 65534.
    return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
           setresuid(65534, 65534, 65534) == 0;
}

std::vector<std::string> folder_entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    // The list is sorted so it can be compared against fixed lists. A folder that cannot be opened
    // gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

// Several sheets with numbers, accented labels, merges, borders and fonts.
void fill_representative(xls_workbook &wb)
{
    // The first sheet covers a styled bordered label, a merge across columns, column widths and a
    // row height; the second a font and a two-by-two merge; the third stays empty.
    xls_worksheet *p1 = wb.add_sheet("Page_1");
    xls_label_cell *title = p1->label(0, 0, "Caf\xE9 cr\xE8me");
    title->set_font_height(240);
    title->set_font_name("Times New Roman");
    title->set_font_weight(0);
    title->set_font_italic(1);
    title->set_halign(1);
    title->set_wrap(1);
    for (int side = 0; side < 4; ++side)
        title->set_border(side, 1, 0);
    p1->number(0, 1, 3.25, 0);
    xls_label_cell *wide = p1->label(1, 0, "\xC4rger \xFC" "ber \xD6l");
    wide->set_border(0, 2, 0);
    p1->merge(1, 0, 1, 2);
    p1->number(2, 2, -1e10, 0);
    p1->set_column_width(0, 20);
    p1->set_column_width(1, 8);
    p1->set_row_height(0, 15);

    xls_worksheet *p2 = wb.add_sheet("Page_2");
    xls_label_cell *n = p2->label(0, 0, "\xD1" "and\xFA");
    n->set_font_height(180);
    n->set_font_name("Courier New");
    p2->number(5, 3, 42, 0);
    p2->merge(5, 3, 6, 4);

    wb.add_sheet("Page_3");
}

const json *cell_at(const json &sheet, int row, int col)
{
    for (const json &c : sheet["cells"])
        if (c["row"] == row && c["col"] == col)
            return &c;
    return nullptr;
}

}  // namespace

TEST(Workbook, RepresentativeWorkbookRoundTrips)
{
    temp_dir dir;
    const std::string file = dir.file("book.xls");
    xls_workbook wb;
    fill_representative(wb);
    ASSERT_EQ(wb.dump(file), xls_workbook::written);

    testsupport::oracle_result r = testsupport::read_workbook(file);
    ASSERT_TRUE(r.ok) << r.complaint;
    const json &book = r.book;
    // The reader's report of either BIFF5 or BIFF7 is accepted.
    EXPECT_TRUE(book["biff_version"] == 50 || book["biff_version"] == 70);
    // olefile lists the streams sorted by name.
    EXPECT_EQ(book["streams"], json({"\005DocumentSummaryInformation", "\005SummaryInformation", "Book"}));

    const json &sheets = book["sheets"];
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0]["name"], "Page_1");
    EXPECT_EQ(sheets[1]["name"], "Page_2");
    EXPECT_EQ(sheets[2]["name"], "Page_3");
    // Only the first sheet is selected.
    EXPECT_TRUE(sheets[0]["selected"].get<bool>());
    EXPECT_FALSE(sheets[1]["selected"].get<bool>());

    struct expected_cell {
        int sheet, row, col;
        const char *type;
        json value;
    } cells[] = {
        {0, 0, 0, "text", "Caf\u00e9 cr\u00e8me"},
        {0, 0, 1, "number", 3.25},
        {0, 1, 0, "text", "\u00c4rger \u00fcber \u00d6l"},
        {0, 2, 2, "number", -1e10},
        {1, 0, 0, "text", "\u00d1and\u00fa"},
        {1, 5, 3, "number", 42.0},
    };
    for (const expected_cell &e : cells) {
        const json *c = cell_at(sheets[e.sheet], e.row, e.col);
        ASSERT_NE(c, nullptr) << e.sheet << ":" << e.row << "," << e.col;
        EXPECT_EQ((*c)["type"], e.type);
        EXPECT_EQ((*c)["value"], e.value);
    }
    // These counts include every stored cell, so no cells beyond the listed ones were written.
    EXPECT_EQ(sheets[0]["cells"].size(), 4u);
    EXPECT_EQ(sheets[1]["cells"].size(), 2u);
    EXPECT_EQ(sheets[2]["cells"].size(), 0u);

    // The reader reports merges as half-open ranges (row start, row end, column start, column
    // end). merge(1, 0, 1, 2) covers row 1 and columns 0 to 2, so it reads as [1, 2, 0, 3].
    EXPECT_EQ(sheets[0]["merged"], json::parse("[[1, 2, 0, 3]]"));
    EXPECT_EQ(sheets[1]["merged"], json::parse("[[5, 7, 3, 5]]"));
    // Widths read back multiplied by 256 and heights by 20, so 20 becomes 5120 and 15 becomes 300.
    // Row 1 was never set and reads 264.
    EXPECT_EQ(sheets[0]["cols"]["0"]["width"], 20 * 256);
    EXPECT_EQ(sheets[0]["cols"]["1"]["width"], 8 * 256);
    EXPECT_EQ(sheets[0]["rows"]["0"]["height"], 300);
    EXPECT_EQ(sheets[0]["rows"]["1"]["height"], 264);

    const json &xfs = book["xfs"];
    const json &fonts = book["fonts"];
    const json &title_xf = xfs.at((*cell_at(sheets[0], 0, 0))["xf"].get<int>());
    EXPECT_EQ(title_xf["hor_align"], 1);
    EXPECT_EQ(title_xf["vert_align"], 2);
    EXPECT_EQ(title_xf["wrap"], 1);
    for (const char *side : {"left", "right", "top", "bottom"}) {
        EXPECT_EQ(title_xf["border"][side], 1) << side;
        // The colour argument 0 passed to set_border reads back as colour index 8 on every side.
        EXPECT_EQ(title_xf["border"][std::string(side) + "_colour"], 8) << side;
    }
    const json &title_font = fonts.at(title_xf["font"].get<int>());
    EXPECT_EQ(title_font["name"], "Times New Roman");
    EXPECT_EQ(title_font["height"], 240);
    EXPECT_EQ(title_font["weight"], 700);
    EXPECT_TRUE(title_font["italic"].get<bool>());

    const json &wide_xf = xfs.at((*cell_at(sheets[0], 1, 0))["xf"].get<int>());
    EXPECT_EQ(wide_xf["border"]["bottom"], 2);
    EXPECT_EQ(wide_xf["border"]["top"], 0);
    // A label with no font settings reads back with Arial, and the unstyled number cell uses font
    // 0.
    EXPECT_EQ(fonts.at(wide_xf["font"].get<int>())["name"], "Arial");

    const json &n_font = fonts.at(xfs.at((*cell_at(sheets[1], 0, 0))["xf"].get<int>())["font"].get<int>());
    EXPECT_EQ(n_font["name"], "Courier New");
    EXPECT_EQ(n_font["height"], 180);
    EXPECT_EQ(n_font["weight"], 400);
    EXPECT_FALSE(n_font["italic"].get<bool>());
    EXPECT_EQ(xfs.at((*cell_at(sheets[0], 0, 1))["xf"].get<int>())["font"], 0);

    // The metadata comes from the fixed property-set blocks, so it is the same for any sheet
    // content.
    const json &meta = book["metadata"];
    EXPECT_EQ(meta["codepage"], 1252);
    EXPECT_EQ(meta["author"], "Brindlemoor");
    EXPECT_EQ(meta["last_saved_by"], "Tremsey");
    EXPECT_EQ(meta["creating_application"], "Microsoft Excel");
    EXPECT_EQ(meta["title"], std::string(13, ' '));
    EXPECT_EQ(meta["comments"], std::string(31, ' '));
    EXPECT_EQ(meta["create_time"], "2003-11-01 20:45:15");
    EXPECT_EQ(meta["last_saved_time"], "2003-11-01 20:49:29");
    EXPECT_EQ(meta["security"], 0);
    EXPECT_EQ(meta["codepage_doc"], 1252);
    EXPECT_EQ(meta["company"], "");
    EXPECT_EQ(meta["scale_crop"], false);
    EXPECT_EQ(meta["links_dirty"], false);
}

// When ssconvert is missing the test is skipped rather than failed.
TEST(Workbook, GnumericReadsWithoutComplaint)
{
    temp_dir dir;
    const std::string file = dir.file("book.xls");
    xls_workbook wb;
    fill_representative(wb);
    ASSERT_EQ(wb.dump(file), 0);
    bool available = false;
    const std::string complaints = testsupport::gnumeric_complaints(file, available);
    if (!available)
        GTEST_SKIP() << "ssconvert is not installed";
    EXPECT_EQ(complaints, "");
}

TEST(Workbook, StreamPositionsMatchTheWrittenRecords)
{
    xls_workbook wb;
    fill_representative(wb);
    const std::string b = book_bytes(wb);
    // The stream is exactly the globals followed by each sheet in turn, with no other bytes.
    std::uint32_t expected = static_cast<std::uint32_t>(wb.globals().size());
    const std::uint32_t globals = expected;
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        expected += wb.sheet(i)->size();
    EXPECT_EQ(b.size(), expected);
    walk_book(b, wb.sheet_count());
    // The first sheet starts right after the globals.
    EXPECT_EQ(u16_at(b, globals), 0x0809);
    // The first record after the globals is a BOF whose substream type at +6 is 0x0010.
    EXPECT_EQ(u16_at(b, globals + 6), 0x0010);
}

TEST(Workbook, EmptySheetsFollowTheGlobals)
{
    xls_workbook wb;
    wb.add_sheet("Page_1");
    wb.add_sheet("Page_2");
    const std::string b = book_bytes(wb);
    const std::uint32_t g = static_cast<std::uint32_t>(wb.globals().size());
    // The globals take 532 bytes plus one BOUNDSHEET per sheet. Each is 11 bytes (a 4-byte header,
    // a 4-byte position, 2 more bytes and a length byte) plus the six characters of "Page_1" or
    // "Page_2".
    EXPECT_EQ(g, 532u + 2 * (11 + 6));
    // An empty sheet takes 46 bytes, so the second sheet starts at g + 46.
    EXPECT_EQ(b.size(), g + 2 * 46);
    std::vector<std::uint32_t> positions;
    for (const biff_record &r : walk_book(b, 2))
        if (r.type == 0x0085)
            positions.push_back(u32_at(r.data, 0));
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{g, g + 46}));
    // The stream starts again after its end.
    EXPECT_TRUE(book_bytes(wb) == b);
}

// A DBCELL of 2248 cells has 4500 data bytes: it goes out as 2000 bytes
// under its own type and CONTINUE pieces of 2000 and 500, and the positions
// of everything after it count the extra headers.
TEST(Workbook, LongRecordsAreCutIntoContinuePieces)
{
    // 31 rows of 70 cells plus one row of 78 give 2248 cells in one 32-row block. That makes 4 + 2
    // * 2248 = 4500 DBCELL data bytes, more than the 2000 bytes any single record may carry.
    xls_workbook wb;
    xls_worksheet *s = wb.add_sheet("Page_1");
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < (row == 31 ? 78 : 70); ++col)
            s->number(row, col, row * 1000 + col, 0);
    wb.add_sheet("Page_2")->label(0, 0, "after");

    std::vector<std::pair<std::uint16_t, std::uint32_t>> pieces;
    std::string b;
    bool in_dbcell = false;
    while (std::unique_ptr<xls_biff_record> r = wb.next_book_record()) {
        b.append(reinterpret_cast<const char *>(r->buffer()), r->length());
        EXPECT_LE(r->data_length(), 2000u);
        // in_dbcell stays set across the CONTINUE pieces after a DBCELL and clears on any other
        // record, so pieces collects only DBCELL data.
        if (r->type() == 0x00D7)
            in_dbcell = true;
        else if (r->type() != 0x003C)
            in_dbcell = false;
        if (in_dbcell)
            pieces.push_back({r->type(), r->data_length()});
    }
    // The second sheet's one-cell block follows with its short DBCELL.
    EXPECT_EQ(pieces, (std::vector<std::pair<std::uint16_t, std::uint32_t>>{
                          {0x00D7, 2000}, {0x003C, 2000}, {0x003C, 500}, {0x00D7, 6}}));
    std::vector<std::size_t> dbcells;
    for (const biff_record &r : walk_book(b, 2))
        if (r.type == 0x00D7)
            dbcells.push_back(r.data.size());
    // Once joined, walk_book sees all 4500 bytes as one DBCELL. Its INDEX and DBCELL position
    // checks pass only if the positions counted the extra piece headers.
    EXPECT_EQ(dbcells, (std::vector<std::size_t>{4500, 6}));

    temp_dir dir;
    ASSERT_EQ(wb.dump(dir.file("long.xls")), 0);
    testsupport::oracle_result o = testsupport::read_workbook(dir.file("long.xls"));
    ASSERT_TRUE(o.ok) << o.complaint;
    EXPECT_EQ(o.book["sheets"][0]["cells"].size(), 2248u);
    EXPECT_EQ(o.book["sheets"][1]["cells"][0]["value"], "after");
}

TEST(Workbook, NoSheetsWritesNothing)
{
    temp_dir dir;
    xls_workbook wb;
    // With no sheets, dump refuses before creating anything.
    EXPECT_EQ(wb.dump(dir.file("none.xls")), xls_workbook::no_sheets);
    EXPECT_TRUE(folder_entries(dir.path()).empty());
}

// Destinations that cannot take a file: an error, no file made, and an
// existing destination as it was.
TEST(Workbook, UnwritableDestinations)
{
    temp_dir dir;
    const std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // A missing parent folder, a folder, a path with a trailing slash, the two device files and an
    // empty path are all refused as cannot_create.
    struct dest_case {
        std::string path;
        int result;
    } cases[] = {
        {dir.file("missing/book.xls"), xls_workbook::cannot_create},
        {folder, xls_workbook::cannot_create},
        {folder + "/", xls_workbook::cannot_create},
        {"/dev/full", xls_workbook::cannot_create},
        {"/dev/null", xls_workbook::cannot_create},
        {"", xls_workbook::cannot_create},
    };
    for (const dest_case &c : cases) {
        xls_workbook wb;
        wb.add_sheet("Page_1")->label(0, 0, "x");
        EXPECT_EQ(wb.dump(c.path), c.result) << c.path;
    }
    // The folder listings show that no temporary file was left behind.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(folder_entries(folder).empty());
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // /dev/full must still be a character device and not have been replaced by a regular file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A callback left on the workbook's sink does not take the file's bytes.
TEST(Workbook, SavesToTheFileEvenWithACallbackSet)
{
    temp_dir dir;
    xls_workbook wb;
    wb.add_sheet("Page_1")->number(0, 0, 7, 0);
    long taken = 0;
    // The callback counts the bytes it is offered. With use_callback set, dump must still write
    // the file and never call it.
    wb.set_callback([&taken](const std::uint8_t *, std::uint32_t n) {
        taken += n;
        return static_cast<long>(n);
    });
    wb.set_use_callback(true);
    ASSERT_EQ(wb.dump(dir.file("book.xls")), xls_workbook::written);
    EXPECT_EQ(taken, 0);
    testsupport::oracle_result r = testsupport::read_workbook(dir.file("book.xls"));
    ASSERT_TRUE(r.ok) << r.complaint;
    EXPECT_EQ(r.book["sheets"][0]["cells"][0]["value"], 7.0);
}

TEST(Workbook, SaveAgainAfterAFailedSave)
{
    temp_dir dir;
    xls_workbook wb;
    wb.add_sheet("Page_1")->number(0, 0, 7, 0);
    // The failed dump leaves the workbook usable: the next dump writes both the cells and the
    // metadata.
    EXPECT_EQ(wb.dump(dir.file("missing/book.xls")), xls_workbook::cannot_create);
    ASSERT_EQ(wb.dump(dir.file("book.xls")), xls_workbook::written);
    testsupport::oracle_result r = testsupport::read_workbook(dir.file("book.xls"));
    ASSERT_TRUE(r.ok) << r.complaint;
    EXPECT_EQ(r.book["sheets"][0]["cells"][0]["value"], 7.0);
    EXPECT_EQ(r.book["metadata"]["author"], "Brindlemoor");
}

TEST(Workbook, ReadOnlyFolderAsUnprivilegedUser)
{
    temp_dir dir;
    const std::string ro = dir.file("ro"), rw = dir.file("rw");
    // The temporary folder is opened (0755) so the unprivileged child can reach ro and rw. ro
    // becomes read-only after its old file is placed, and rw stays writable by everyone.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(ro.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(rw.c_str(), 0777), 0);
    ASSERT_EQ(chmod(rw.c_str(), 0777), 0);
    write_file(ro + "/book.xls", "old contents");
    ASSERT_EQ(chmod(ro.c_str(), 0555), 0);

    xls_workbook wb;
    wb.add_sheet("Page_1")->label(0, 0, "x");
    // 99 marks a failed privilege drop, which cannot be mistaken for one of dump's results.
    const int refused = in_child([&] { return drop_to_nobody() ? wb.dump(ro + "/book.xls") : 99; });
    const int allowed = in_child([&] {
        if (!drop_to_nobody())
            return 99;
        // With umask 022, the new file must get mode 0644.
        umask(022);
        return wb.dump(rw + "/book.xls");
    });
    EXPECT_EQ(refused, xls_workbook::cannot_create);
    // The refused dump leaves the old file's contents unchanged and adds no other entry to ro.
    EXPECT_EQ(read_file(ro + "/book.xls"), "old contents");
    EXPECT_EQ(folder_entries(ro), std::vector<std::string>{"book.xls"});
    ASSERT_EQ(allowed, xls_workbook::written);
    struct stat st;
    ASSERT_EQ(stat((rw + "/book.xls").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(testsupport::read_workbook(rw + "/book.xls").ok);
}

// A disk that fills up while the file is written (a file-size limit on the
// child makes it so): an error, no stray temporary file, and the old
// destination intact.
TEST(Workbook, FullDiskKeepsTheOldFile)
{
    temp_dir dir;
    const std::string dest = dir.file("book.xls");
    write_file(dest, "old contents");
    xls_workbook wb;
    xls_worksheet *s = wb.add_sheet("Page_1");
    for (int row = 0; row < 500; ++row)
        s->label(row, 0, std::string(100, 'a' + row % 26));
    const int result = in_child([&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child. 500 labels of 100 characters exceed the 20000-byte limit.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{20000, 20000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 99;
        return wb.dump(dest);
    });
    // The result is write_failed, the old contents remain, and no other entry appears in the
    // folder.
    EXPECT_EQ(result, xls_workbook::write_failed);
    EXPECT_EQ(read_file(dest), "old contents");
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"book.xls"});
}

TEST(Workbook, ReplacesAnExistingFileAndRepeatsTheSameBytes)
{
    temp_dir dir;
    const std::string a = dir.file("a.xls"), b = dir.file("b.xls"), c = dir.file("c.xls");
    write_file(a, "old contents");
    {
        xls_workbook wb;
        fill_representative(wb);
        ASSERT_EQ(wb.dump(a), 0);
        // b and c must match a byte for byte: b is a second dump of the same workbook, and c comes
        // from a fresh workbook with the same contents.
        ASSERT_EQ(wb.dump(b), 0);  // a second save writes the same file again
    }
    {
        xls_workbook wb;
        fill_representative(wb);
        ASSERT_EQ(wb.dump(c), 0);
    }
    const std::string bytes = read_file(a);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_TRUE(read_file(b) == bytes);
    EXPECT_TRUE(read_file(c) == bytes);
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"a.xls", "b.xls", "c.xls"}));
}

TEST(Workbook, LinkedDestinationStaysALink)
{
    temp_dir dir, elsewhere;
    const std::string target = elsewhere.file("target.xls"), link = dir.file("link.xls");
    write_file(target, "old contents");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    xls_workbook wb;
    wb.add_sheet("Page_1")->label(0, 0, "x");
    // Through a symbolic link, dump writes the target's content. The link stays a link and no
    // extra file appears in either folder.
    ASSERT_EQ(wb.dump(link), xls_workbook::written);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_TRUE(testsupport::read_workbook(target).ok);
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"link.xls"});
    EXPECT_EQ(folder_entries(elsewhere.path()), std::vector<std::string>{"target.xls"});
}

// Written without replacing: only where nothing of the name stands, which
// is then left as it was; no temporary file stays behind.
TEST(Workbook, WithoutReplacingWritesOnlyWhereNothingStands)
{
    temp_dir dir, elsewhere;
    write_file(dir.file("file.xls"), "old contents");
    write_file(elsewhere.file("target.xls"), "linked contents");
    ASSERT_EQ(symlink(elsewhere.file("target.xls").c_str(), dir.file("link.xls").c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.file("none.xls").c_str(), dir.file("dangling.xls").c_str()), 0);
    ASSERT_EQ(mkdir(dir.file("folder.xls").c_str(), 0755), 0);
    const struct {
        const char *name;
        int result;
    } cases[] = {
        {"new.xls", xls_workbook::written},
        {"file.xls", xls_workbook::destination_exists},
        {"link.xls", xls_workbook::destination_exists},
        {"dangling.xls", xls_workbook::destination_exists},
        {"folder.xls", xls_workbook::destination_exists},
    };
    for (const auto &c : cases) {
        xls_workbook wb;
        wb.add_sheet("Page_1")->label(0, 0, "x");
        // Passing false refuses any existing name, including a dangling link and a folder; only
        // new.xls is written.
        EXPECT_EQ(wb.dump(dir.file(c.name), false), c.result) << c.name;
    }
    EXPECT_TRUE(testsupport::read_workbook(dir.file("new.xls")).ok);
    EXPECT_EQ(read_file(dir.file("file.xls")), "old contents");
    EXPECT_EQ(folder_entries(elsewhere.path()), std::vector<std::string>{"target.xls"});
    // The linked target is unchanged, and nothing is created where the dangling link points.
    EXPECT_EQ(read_file(elsewhere.file("target.xls")), "linked contents");
    EXPECT_EQ(folder_entries(dir.path()),
              (std::vector<std::string>{"dangling.xls", "file.xls", "folder.xls", "link.xls", "new.xls"}));
    EXPECT_TRUE(folder_entries(dir.file("folder.xls")).empty());
}

// Whether a workbook could be written is known before any work, as an
// unprivileged user: a folder that may not be written, another user's file
// in a folder with the sticky bit (anybody may write it, only its owner
// replace it), or a link to a file in such a place cannot take it; nothing
// is left behind either way.
TEST(Workbook, CanWriteIsKnownBeforeAnyWork)
{
    temp_dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string open = dir.file("open"), shut = dir.file("shut"), sticky = dir.file("sticky");
    for (const std::string &f : {open, shut, sticky})
        ASSERT_EQ(mkdir(f.c_str(), 0755), 0);
    // others.xls is created by the test process rather than the child. In the sticky folder the
    // child may write to it but not replace it.
    write_file(sticky + "/others.xls", "old contents");
    ASSERT_EQ(chmod((sticky + "/others.xls").c_str(), 0666), 0);
    write_file(shut + "/linked.xls", "linked contents");
    ASSERT_EQ(chmod((shut + "/linked.xls").c_str(), 0666), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shut.c_str(), 0555), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    // into-shut.xls is a link in a writable folder to a writable file in a folder the child cannot
    // write, so replacing the target is refused.
    ASSERT_EQ(symlink((shut + "/linked.xls").c_str(), (open + "/into-shut.xls").c_str()), 0);
    const struct {
        std::string path;
        bool writable;
    } cases[] = {
        {open + "/book.xls", true},       {shut + "/book.xls", false},         {sticky + "/book.xls", true},
        {sticky + "/others.xls", false},  {sticky + "/own.xls", true},         {open + "/into-shut.xls", false},
        {dir.file("missing/book.xls"), false}, {open, false}, {"/dev/null", false},
    };
    for (const auto &c : cases) {
        const int answer = in_child([&] {
            if (!drop_to_nobody())
                return 99;
            // The child creates own.xls itself and becomes its owner, so can_write should answer
            // true even in the sticky folder.
            if (c.path == sticky + "/own.xls")
                write_file(c.path, "own contents");
            // can_write answers without writing anything; the listings afterwards show nothing was
            // created.
            return xls_workbook::can_write(c.path) ? 1 : 0;
        });
        EXPECT_EQ(answer, c.writable ? 1 : 0) << c.path;
    }
    EXPECT_EQ(folder_entries(open), std::vector<std::string>{"into-shut.xls"});
    EXPECT_EQ(folder_entries(shut), std::vector<std::string>{"linked.xls"});
    EXPECT_EQ(folder_entries(sticky), (std::vector<std::string>{"others.xls", "own.xls"}));
    EXPECT_EQ(read_file(sticky + "/others.xls"), "old contents");
    // shut is made writable again so the temporary folder can be removed.
    chmod(shut.c_str(), 0755);
}

TEST(Workbook, DirectoryHoldsTheThreeStreamsInOrder)
{
    temp_dir dir;
    const std::string file = dir.file("book.xls");
    xls_workbook wb;
    wb.add_sheet("Page_1");
    ASSERT_EQ(wb.dump(file), 0);
    const auto &children = wb.root().children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->name(), "Book");
    EXPECT_EQ(children[1]->name(), "\005SummaryInformation");
    EXPECT_EQ(children[2]->name(), "\005DocumentSummaryInformation");
    // Ids follow the children's order, starting at 1 after the root.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->id(), i + 1);
    // Book 4096, then the two property sets, FAT, directory.
    EXPECT_EQ(read_file(file).size(), 27u * 512);
}

// Pages past 7 MB of sheet data need more than 109 FAT sectors.
TEST(Workbook, LargeWorkbookUsesDifat)
{
    temp_dir dir;
    const std::string file = dir.file("big.xls");
    const int sheets = 4, rows = 8000;
    // Each label is exactly 250 bytes and contains a Latin-1 é byte followed by x padding, so 4
    // sheets of 8000 rows make about 8 MB of labels.
    auto text = [](int s, int r) {
        std::string t = "S" + std::to_string(s) + "R" + std::to_string(r) + " \xE9";
        return t + std::string(250 - t.size(), 'x');
    };
    {
        xls_workbook wb;
        for (int s = 0; s < sheets; ++s) {
            xls_worksheet *ws = wb.add_sheet("Page_" + std::to_string(s + 1));
            for (int r = 0; r < rows; ++r)
                ws->label(r, 0, text(s, r));
        }
        ASSERT_EQ(wb.dump(file), 0);
    }
    const std::string head = read_file(file).substr(0, 512);
    EXPECT_GT(u32_at(head, 44), 109u);
    EXPECT_GE(u32_at(head, 72), 1u);

    testsupport::oracle_result r = testsupport::read_workbook(file);
    ASSERT_TRUE(r.ok) << r.complaint;
    // 7087104 is 13842 * 512, the most data that the header's 109 FAT slots can cover, so the Book
    // stream must be larger than that.
    EXPECT_GT(r.book["stream_sizes"]["Book"].get<long>(), 7087104);
    ASSERT_EQ(r.book["sheets"].size(), std::size_t(sheets));
    for (int s = 0; s < sheets; ++s) {
        const json &sheet = r.book["sheets"][s];
        EXPECT_EQ(sheet["name"], "Page_" + std::to_string(s + 1));
        ASSERT_EQ(sheet["nrows"], rows);
        for (int row : {0, rows / 2, rows - 1}) {
            const std::string t = text(s, row);
            const std::string utf8 = t.substr(0, t.find('\xE9')) + "\u00e9" + t.substr(t.find('\xE9') + 1);
            EXPECT_EQ(sheet["cells"][row]["value"], utf8) << s << ":" << row;
        }
    }
}
