/*
 * Builds compound files with xls_compound_file from in-memory byte streams and checks them in two
 * ways: by reading header, FAT and directory bytes at fixed offsets, and by passing the file to a
 * Python dump script whose JSON lists the directory entries and the extracted stream contents.
 * Each stream is an xls_data_storage of one unit, and add_stream pads it in place, so expected
 * contents are compared against padded() copies. write_compound follows the required order of
 * open, add_stream for each stream, dump, then close, while the caller's keep vector holds the
 * storages the object points to. Layout arithmetic is also checked directly through
 * xls_compound_layout::compute and split_path.
 */
#include "xls_compound_file.h"

#include "run_process.h"
#include "xls_le_bytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using testsupport::read_file;
using testsupport::temp_dir;

using xls_test::u16_at;
using xls_test::u32_at;

namespace {

// Wraps the bytes in a storage holding exactly one record unit, so after add_stream any second
// unit is the padding.
std::unique_ptr<xls_data_storage> storage_of(const std::string &bytes)
{
    auto s = std::make_unique<xls_data_storage>();
    auto unit = std::make_unique<xls_record>();
    unit->append_bytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s->append(std::move(unit));
    return s;
}

// Deterministic pseudo-random bytes: one linear congruential step per byte, with its top 8 bits as
// the byte. The seed is scrambled by a multiply so that neighbouring seeds give unrelated streams.
// Equal arguments always give equal strings, which the byte-for-byte comparisons and the
// repeat-run test rely on.
std::string pattern(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = static_cast<char>(x >> 24);
    }
    return s;
}

struct stream_input {
    std::string path;
    std::string bytes;
};

// Writes the streams as one compound file; returns close()'s result.
int write_compound(const std::string &file, const std::vector<stream_input> &streams,
                   std::vector<std::unique_ptr<xls_data_storage>> &keep)
{
    xls_compound_file cf;
    // -100 marks a failed open, which keeps it apart from the values close() returns in these
    // tests (0 and -1).
    if (cf.open(file) != 0)
        return -100;
    for (const stream_input &s : streams) {
        // cf is given only raw pointers, so keep owns the storages and they must outlive the dump.
        // Pushing before add_stream keeps them alive even if a later step fails.
        keep.push_back(storage_of(s.bytes));
        EXPECT_EQ(cf.add_stream(s.path, keep.back().get()), 0) << s.path;
    }
    // dump lays out and writes the file; close's result is returned so that write errors which
    // surface late still reach the caller.
    EXPECT_EQ(cf.dump(), 0);
    return cf.close();
}

struct ole_view {
    bool ok = false;
    std::string complaint;
    nlohmann::json info;
};

// Runs the external Python reader and parses its stdout as JSON. On a non-zero exit the reader's
// stderr becomes the complaint and info stays empty.
ole_view read_ole(const std::string &file, const temp_dir &out)
{
    ole_view v;
    auto p = testsupport::run_process(
        {"/usr/bin/python3", TESTSUPPORT_DIR "/xls_compound_file_dump.py", file, out.path()}, 120);
    if (p.exit_code != 0) {
        v.complaint = p.err;
        return v;
    }
    v.info = nlohmann::json::parse(p.out);
    v.ok = true;
    return v;
}

std::string padded(const std::string &bytes)
{
    // Rounds up to whole 512-byte sectors with a floor of 4096, matching what add_stream does: 100
    // gives 4096, 3000 gives 4096 and 5000 gives 5120.
    std::size_t n = (bytes.size() + 511) / 512 * 512;
    if (n < 4096)
        n = 4096;
    return bytes + std::string(n - bytes.size(), '\0');
}

// Property-set stream names start with the control character 5, written here as an octal escape.
const std::string summary_name = "\005SummaryInformation";
const std::string doc_summary_name = "\005DocumentSummaryInformation";

}  // namespace

TEST(CompoundFile, ThreeWorkbookStreamsByteLayout)
{
    temp_dir dir;
    const std::string file = dir.file("three.cfb");
    std::vector<std::unique_ptr<xls_data_storage>> keep;
    ASSERT_EQ(write_compound(file,
                             {{"/Book", pattern(3000, 1)},
                              {summary_name, pattern(4096, 2)},
                              {doc_summary_name, pattern(4096, 3)}},
                             keep),
              0);
    const std::string b = read_file(file);
    // Three streams of 4096 bytes fill 24 sectors (0 to 23). Adding one FAT sector, one directory
    // sector and the 512-byte header gives 27 sectors.
    ASSERT_EQ(b.size(), 27u * 512);

    EXPECT_EQ(b.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    // Header fields at 24 to 32 hold the minor version, major version 3, the byte order mark,
    // sector shift 9 (512-byte sectors) and mini sector shift 6.
    EXPECT_EQ(u16_at(b, 24), 0x3E);
    EXPECT_EQ(u16_at(b, 26), 3);
    EXPECT_EQ(u16_at(b, 28), 0xFFFE);
    EXPECT_EQ(u16_at(b, 30), 9);
    EXPECT_EQ(u16_at(b, 32), 6);
    EXPECT_EQ(u32_at(b, 40), 0u);
    EXPECT_EQ(u32_at(b, 44), 1u);   // FAT sectors
    EXPECT_EQ(u32_at(b, 48), 25u);  // directory
    // The mini stream cutoff is 4096. Every stream is padded to at least that size, so nothing
    // goes to the mini stream and the mini FAT start at 60 is end-of-chain.
    EXPECT_EQ(u32_at(b, 56), 4096u);
    EXPECT_EQ(u32_at(b, 60), 0xFFFFFFFEu);
    // There are no DIFAT sectors: the DIFAT start at 68 is end-of-chain and the count at 72 is
    // zero.
    EXPECT_EQ(u32_at(b, 68), 0xFFFFFFFEu);
    EXPECT_EQ(u32_at(b, 72), 0u);
    // The header's first DIFAT slot names sector 24 as the only FAT sector; the other 108 slots
    // (432 bytes) are all 0xFF, meaning free.
    EXPECT_EQ(u32_at(b, 76), 24u);
    EXPECT_EQ(b.substr(80, 432), std::string(432, '\xFF'));

    // FAT at sector 24: three chains of 8, the FAT sector, the directory.
    const std::size_t fat = 512 * 25;
    // Each entry s points to s+1, except the last sector of each 8-sector stream (7, 15, 23),
    // which ends its chain. Entry 24 marks the FAT sector itself, entry 25 ends the directory's
    // one-sector chain, and all later entries are free.
    std::vector<std::uint32_t> expected;
    for (std::uint32_t s = 0; s < 24; ++s)
        expected.push_back(s % 8 == 7 ? 0xFFFFFFFE : s + 1);
    expected.push_back(0xFFFFFFFD);
    expected.push_back(0xFFFFFFFE);
    for (std::size_t i = 0; i < 128; ++i)
        EXPECT_EQ(u32_at(b, fat + 4 * i), i < expected.size() ? expected[i] : 0xFFFFFFFFu) << i;

    // Sector n starts at file offset 512 * (n + 1) because the header fills the first 512 bytes,
    // so the directory in sector 25 starts at 512 * 26.
    const std::size_t dir0 = 512 * 26;
    // Directory names are UTF-16LE with a terminating zero, and the length field at +64 counts
    // bytes including it: 11 characters give 22.
    const std::string root_name("R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0\0\0", 22);
    EXPECT_EQ(b.substr(dir0, 22), root_name);
    EXPECT_EQ(u16_at(b, dir0 + 64), 22);
    // Entry type 5 is the root storage and colour 1 is black. The root has no siblings and its
    // child is entry 2; with no mini stream, its start sector is end-of-chain and its size is
    // zero.
    EXPECT_EQ(static_cast<std::uint8_t>(b[dir0 + 66]), 5);
    EXPECT_EQ(static_cast<std::uint8_t>(b[dir0 + 67]), 1);
    EXPECT_EQ(u32_at(b, dir0 + 68), 0xFFFFFFFFu);
    EXPECT_EQ(u32_at(b, dir0 + 72), 0xFFFFFFFFu);
    EXPECT_EQ(u32_at(b, dir0 + 76), 2u);
    EXPECT_EQ(u32_at(b, dir0 + 116), 0xFFFFFFFEu);
    EXPECT_EQ(u32_at(b, dir0 + 120), 0u);

    // Entries are 128 bytes, so entry 2 is at dir0 + 256. Its name starts with code unit 5 and
    // then 'S', and 20 UTF-16 units including the terminator give the length 40.
    const std::size_t summary = dir0 + 2 * 128;
    EXPECT_EQ(u16_at(b, summary), 5);
    EXPECT_EQ(u16_at(b, summary + 2), 'S');
    EXPECT_EQ(u16_at(b, summary + 64), 40);
    EXPECT_EQ(u32_at(b, summary + 68), 1u);   // left: Book
    EXPECT_EQ(u32_at(b, summary + 72), 3u);   // right: DocumentSummaryInformation
    // Book took sectors 0 to 7, so the second stream added starts at sector 8.
    EXPECT_EQ(u32_at(b, summary + 116), 8u);  // start sector
    EXPECT_EQ(u32_at(b, summary + 120), 4096u);
    EXPECT_EQ(u32_at(b, dir0 + 128 + 120), 4096u);  // Book padded from 3000
}

TEST(CompoundFile, OlefileReadsWorkbookStreamsAndTree)
{
    temp_dir dir, out;
    const std::string file = dir.file("three.cfb");
    std::vector<stream_input> streams = {{"/Book", pattern(5000, 4)},
                                        {summary_name, pattern(4096, 5)},
                                        {doc_summary_name, pattern(100, 6)}};
    std::vector<std::unique_ptr<xls_data_storage>> keep;
    ASSERT_EQ(write_compound(file, streams, keep), 0);
    ole_view v = read_ole(file, out);
    ASSERT_TRUE(v.ok) << v.complaint;

    const auto &entries = v.info["entries"];
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]["name"], "Root Entry");
    // Entry 2, the summary stream, is the top of the tree, with Book on its left and the document
    // summary on its right; every node is black.
    EXPECT_EQ(entries[0]["child"], 2);
    EXPECT_EQ(entries[2]["left"], 1);
    EXPECT_EQ(entries[2]["right"], 3);
    for (const auto &e : entries)
        EXPECT_EQ(e["colour"], 1);

    // Streams come back as padded bytes, so 5000 bytes read back as 5120 and 100 bytes as 4096.
    std::map<std::string, std::string> expected = {{"Book", padded(streams[0].bytes)},
                                                   {summary_name, padded(streams[1].bytes)},
                                                   {doc_summary_name, padded(streams[2].bytes)}};
    ASSERT_EQ(v.info["streams"].size(), 3u);
    for (const auto &s : v.info["streams"]) {
        const std::string name = s["name"];
        ASSERT_TRUE(expected.count(name)) << name;
        EXPECT_EQ(s["size"], expected[name].size()) << name;
        EXPECT_TRUE(read_file(s["file"]) == expected[name]) << name;
    }
    EXPECT_EQ(v.info["mini_stream_cutoff"], 4096);
    EXPECT_EQ(v.info["num_difat_sectors"], 0);
}

// Streams of every size class, and directories that do not fill their
// sector (or need a second one), read back byte for byte.
TEST(CompoundFile, BigAndSmallStreamsReadBack)
{
    // First case: one 1-byte stream, whose directory sector holds only two of its four 128-byte
    // entries. Second: an empty stream beside a 700000-byte one. Third: five streams around the
    // 512 and 4096 boundaries, whose six entries need a second directory sector.
    struct layout_case {
        std::vector<std::size_t> sizes;
    } cases[] = {{{1}}, {{0, 700000}}, {{4096, 4097, 511, 513, 8192}}};
    for (const auto &c : cases) {
        temp_dir dir, out;
        const std::string file = dir.file("f.cfb");
        std::vector<stream_input> streams;
        // Names in the order the sibling linking keeps valid: by length.
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            streams.push_back({std::string(i + 1, static_cast<char>('A' + i)), pattern(c.sizes[i], 10 + i)});
        std::vector<std::unique_ptr<xls_data_storage>> keep;
        ASSERT_EQ(write_compound(file, streams, keep), 0);
        ole_view v = read_ole(file, out);
        ASSERT_TRUE(v.ok) << v.complaint;
        ASSERT_EQ(v.info["streams"].size(), streams.size());
        for (const auto &s : v.info["streams"]) {
            const std::string name = s["name"];
            // Names are 'A', 'BB', 'CCC' and so on, so a name's length minus one is its index in
            // streams.
            const std::size_t i = name.size() - 1;
            EXPECT_TRUE(read_file(s["file"]) == padded(streams.at(i).bytes)) << name;
        }
    }
}

TEST(CompoundFile, PaddingToSectorsAndCutoff)
{
    // Pairs are (input size, padded size). Below 4096 everything becomes 4096; above it sizes
    // round up to a multiple of 512, so 4107 gives 4608 and 5121 gives 5632, while 4096 and 5120
    // get zero bytes of padding.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 4096}, {1, 4096}, {4096, 4096}, {4107, 4608}, {5120, 5120}, {5121, 5632}};
    for (auto [before, after] : cases) {
        xls_compound_file cf;
        auto s = storage_of(std::string(before, 'x'));
        ASSERT_EQ(cf.add_stream("Book", s.get()), 0);
        // add_stream pads the storage itself, and the directory entry records the padded size,
        // before any file is written.
        EXPECT_EQ(s->total(), after) << before;
        EXPECT_EQ(cf.root().children().front()->size(), after) << before;
        // The padding is one unit of zero bytes, even when empty.
        EXPECT_EQ(s->units().size(), 2u);
        EXPECT_EQ(s->units().back()->length(), after - before);
    }
}

TEST(CompoundFile, AddStreamRefusals)
{
    xls_compound_file cf;
    auto a = storage_of("a"), b = storage_of("b");
    ASSERT_EQ(cf.add_stream("/Book", a.get()), xls_compound_file::stream_added);
    // b's size is taken before the refused calls so the test can show they leave it unpadded.
    const std::uint32_t total = b->total();
    // A leading slash makes no difference: "Book" and "/Book" name the same entry.
    EXPECT_EQ(cf.add_stream("Book", b.get()), xls_compound_file::already_exists);
    // An absent intermediate part gives missing_storage; an intermediate part that is a stream
    // gives parent_is_stream.
    EXPECT_EQ(cf.add_stream("/No/Such", b.get()), xls_compound_file::missing_storage);
    EXPECT_EQ(cf.add_stream("/Book/Inner", b.get()), xls_compound_file::parent_is_stream);
    EXPECT_EQ(b->total(), total);  // refusals pad nothing
    EXPECT_EQ(cf.root().children().size(), 1u);
    // Repeated and trailing slashes are dropped, so "//Next//" adds "Next". Ids follow insertion
    // order with the root at 0, so the second stream gets id 2.
    EXPECT_EQ(cf.add_stream("//Next//", b.get()), xls_compound_file::stream_added);
    EXPECT_EQ(cf.root().children().back()->name(), "Next");
    EXPECT_EQ(cf.root().children().back()->id(), 2);
}

TEST(CompoundFile, SplitPath)
{
    // split_path drops empty parts, so an empty path or a path of only slashes gives no parts.
    const std::pair<const char *, std::vector<std::string>> cases[] = {
        {"/Book", {"Book"}}, {"Book", {"Book"}}, {"//a///b/", {"a", "b"}}, {"", {}}, {"///", {}}};
    for (const auto &[text, parts] : cases) {
        std::vector<std::string> got;
        split_path(got, text);
        EXPECT_EQ(got, parts) << text;
    }
}

// FAT sizes around the boundaries where one more sector needs one more FAT
// sector, and where the header's 109 slots run out.
TEST(CompoundFile, LayoutSectorCounts)
{
    // Each FAT sector holds 128 entries and must cover the data, FAT, DIFAT and the one directory
    // sector. 126 + 1 + 1 = 128 fits one FAT sector, so 127 needs two; 253 + 2 + 1 = 256 fits two,
    // so 254 needs three; 13842 + 109 + 1 = 13952 = 109 * 128 exactly fills the header's slots.
    struct row {
        std::uint64_t data_sectors;
        std::uint32_t fat, difat;
    } rows[] = {
        {24, 1, 0},   {126, 1, 0},  {127, 2, 0},   {253, 2, 0},
        {254, 3, 0},  {13842, 109, 0},  // the most the header alone can name
        {13843, 110, 1},  {13843 + 127 * 127, 237, 2},
    };
    // Past 109 FAT sectors, each DIFAT sector names 127 more. 13843 data sectors need 110 FAT
    // sectors and one DIFAT sector. Adding 127 * 127 sectors needs 237 FAT sectors, 128 beyond the
    // header, so two DIFAT sectors.
    for (const row &r : rows) {
        xls_compound_layout l;
        ASSERT_TRUE(l.compute(r.data_sectors * 512, 4));
        EXPECT_EQ(l.fat_sectors, r.fat) << r.data_sectors;
        EXPECT_EQ(l.difat_sectors, r.difat) << r.data_sectors;
        EXPECT_EQ(l.directory_sectors, 1u);
        // Every sector of the file has its FAT entry.
        EXPECT_GE(128ull * l.fat_sectors, r.data_sectors + l.fat_sectors + l.difat_sectors + 1);
        // This bound shows the count is the smallest that fits: with one FAT sector fewer, some
        // sector would have no entry.
        EXPECT_LT(128ull * (l.fat_sectors - 1),
                  r.data_sectors + (l.fat_sectors - 1) + l.difat_sectors + 1);
    }
    xls_compound_layout l;
    // A size near the 32-bit sector-number limit cannot be laid out, and compute reports false
    // rather than a wrapped count.
    EXPECT_FALSE(l.compute(0xFFFFFFF0ull * 512, 4));
}

TEST(CompoundFile, NameLongerThan31CharactersIsCut)
{
    temp_dir dir, out;
    const std::string file = dir.file("long.cfb");
    const std::string name(40, 'N');
    std::vector<std::unique_ptr<xls_data_storage>> keep;
    ASSERT_EQ(write_compound(file, {{name, "x"}}, keep), 0);
    const std::string b = read_file(file);
    // The single "x" stream is padded to 8 sectors, and the directory is the file's last sector;
    // its second entry, at +128, is the stream.
    const std::size_t entry = b.size() - 512 + 128;
    // Only 31 characters are kept: the 32nd UTF-16 unit is the terminator, and the length field
    // says 64 bytes.
    EXPECT_EQ(u16_at(b, entry + 62), 0);
    EXPECT_EQ(u16_at(b, entry + 64), 64);
    ole_view v = read_ole(file, out);
    ASSERT_TRUE(v.ok) << v.complaint;
    EXPECT_EQ(v.info["streams"][0]["name"], std::string(31, 'N'));
}

// More than 109 FAT sectors: the rest are named by DIFAT sectors.
TEST(CompoundFile, DifatForLargeStream)
{
    temp_dir dir, out;
    const std::string file = dir.file("big.cfb");
    // 9 MB plus 123 bytes pads to 18433 sectors. Together with the summary stream's 8 sectors this
    // needs 146 FAT sectors, 37 more than the header's 109, and one DIFAT sector names them.
    const std::string big = pattern(9 * 1024 * 1024 + 123, 77);
    std::vector<std::unique_ptr<xls_data_storage>> keep;
    ASSERT_EQ(write_compound(file, {{"Book", big}, {summary_name, pattern(4096, 78)}}, keep), 0);
    const std::string b = read_file(file);
    ASSERT_GT(u32_at(b, 44), 109u);
    EXPECT_EQ(u32_at(b, 72), 1u);

    ole_view v = read_ole(file, out);
    ASSERT_TRUE(v.ok) << v.complaint;
    EXPECT_EQ(v.info["num_difat_sectors"], 1);
    EXPECT_GT(v.info["num_fat_sectors"].get<int>(), 109);
    ASSERT_EQ(v.info["streams"].size(), 2u);
    for (const auto &s : v.info["streams"]) {
        const std::string want = s["name"] == "Book" ? padded(big) : padded(pattern(4096, 78));
        EXPECT_TRUE(read_file(s["file"]) == want) << s["name"];
    }
}

// The output depends only on the inputs: two writes of the same streams to different files compare
// equal byte for byte.
TEST(CompoundFile, SameBytesEveryRun)
{
    temp_dir dir;
    std::string first;
    for (int run = 0; run < 2; ++run) {
        const std::string file = dir.file("run" + std::to_string(run));
        std::vector<std::unique_ptr<xls_data_storage>> keep;
        ASSERT_EQ(write_compound(file, {{"Book", pattern(10000, 9)}, {summary_name, "s"}}, keep), 0);
        if (run == 0)
            first = read_file(file);
        else
            EXPECT_TRUE(read_file(file) == first);
    }
}

TEST(CompoundFile, WriteFailureIsReportedByClose)
{
    std::vector<std::unique_ptr<xls_data_storage>> keep;
    // /dev/full accepts the open and the dump, but its writes fail, so the failure is reported by
    // close as -1.
    EXPECT_EQ(write_compound("/dev/full", {{"Book", pattern(20000, 5)}}, keep), -1);
}
