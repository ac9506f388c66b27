/*
 * Tests the byte layer beneath the records. xls_record is a growable buffer with little-endian
 * appends, and xls_biff_record adds a four-byte header of type and data length. xls_data_storage
 * sums the sizes of units as they are appended. xls_binary_file sends bytes to a file or to a
 * callback and reports write failures from close.
 */
#include "xls_binary_file.h"
#include "xls_record.h"

#include "run_process.h"
#include "xls_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using xls_test::bytes;
using xls_test::of;

TEST(XlsRecord, AppendsLittleEndian)
{
    xls_record r;
    r.append_u16(0x1234);
    EXPECT_EQ(of(r), (bytes{0x34, 0x12}));
    r.append_u32(0x01020304);
    // 1.0 as a double is 0x3FF0000000000000, written low byte first.
    r.append_double(1.0);
    EXPECT_EQ(of(r), (bytes{0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST(XlsRecord, GrowsInTenByteSteps)
{
    xls_record r;
    // Nothing is allocated until the first append. Capacity then grows ten bytes at a time, so the
    // eleventh byte takes it to 20.
    EXPECT_EQ(r.capacity(), 0u);
    EXPECT_EQ(r.buffer(), nullptr);
    r.append_byte(1);
    EXPECT_EQ(r.capacity(), 10u);
    for (int i = 0; i < 9; ++i)
        r.append_byte(2);
    EXPECT_EQ(r.capacity(), 10u);
    r.append_byte(3);
    EXPECT_EQ(r.capacity(), 20u);
    EXPECT_EQ(r.length(), 11u);
}

TEST(XlsRecord, AppendBytesGrowsByShortfallPlusOne)
{
    xls_record r;
    for (int i = 0; i < 8; ++i)
        r.append_byte(static_cast<std::uint8_t>(i));
    const std::uint8_t five[5] = {9, 9, 9, 9, 9};
    // Eight bytes in a capacity of 10 leave two spare, so five more bytes fall three short. Growth
    // adds that shortfall plus one, giving 14.
    r.append_bytes(five, 5);
    EXPECT_EQ(r.capacity(), 14u);
    EXPECT_EQ(r.length(), 13u);
    // Growth fills with zeros: the spare byte reads as 0 once written over.
    r.append_bytes(nullptr, 0);
    EXPECT_EQ(r.buffer()[13], 0);
}

TEST(XlsRecord, SetU16StaysInsideWrittenBytes)
{
    xls_biff_record r;
    // The first write puts CD at offset 2 and AB at 3. The second puts 66 over AB; its high byte,
    // at offset 4, lies past the written bytes and is dropped, so the length stays 4.
    EXPECT_EQ(r.set_u16_at(0xABCD, 2), 0);
    EXPECT_EQ(r.set_u16_at(0x7766, 3), 0x9C);
    EXPECT_EQ(of(r), (bytes{0, 0, 0xCD, 0x66}));
    EXPECT_EQ(r.length(), 4u);
    EXPECT_EQ(r.get_u16_at(3), 0x0066);  // the byte past the end reads as 0
    // An offset past the end gives the end pointer, buffer + 4.
    EXPECT_EQ(r.at(100), r.buffer() + 4);
}

TEST(XlsRecord, AppendToItselfDoublesOnce)
{
    xls_record r;
    r.append_u32(0xDDCCBBAA);
    // Appending a record to itself copies its four bytes exactly once.
    r.append(r);
    EXPECT_EQ(of(r), (bytes{0xAA, 0xBB, 0xCC, 0xDD, 0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST(XlsRecord, AssignCopiesWholeBuffer)
{
    xls_record a, b;
    a.append_u16(7);
    b.append_u32(1);
    b.assign(a);
    EXPECT_EQ(of(b), (bytes{7, 0}));
    EXPECT_EQ(b.capacity(), a.capacity());
    // assign copies the capacity too, but into a separate buffer.
    EXPECT_NE(b.buffer(), a.buffer());
}

TEST(XlsBiffRecord, EmptyRecordIsItsHeader)
{
    xls_biff_record r;
    r.set_type(0x000A);
    EXPECT_EQ(of(r), (bytes{0x0A, 0, 0, 0}));
    EXPECT_EQ(r.type(), 0x000A);
    EXPECT_EQ(r.data_length(), 0u);

    const std::uint8_t data[3] = {1, 2, 3};
    xls_biff_record filled(0x003C, data, 3);
    EXPECT_EQ(of(filled), (bytes{0x3C, 0, 3, 0, 1, 2, 3}));
}

TEST(XlsDataStorage, CountsUnitsAtAppend)
{
    xls_data_storage storage;
    storage.append(std::make_unique<xls_biff_record>());
    auto unit = std::make_unique<xls_record>();
    unit->append_repeated(0, 100);
    storage.append(std::move(unit));
    // The empty biff record counts as its four header bytes, plus the 100 zeros.
    EXPECT_EQ(storage.total(), 104u);
    EXPECT_EQ(storage.units().size(), 2u);
}

TEST(XlsBinaryFile, CallbackGetsChunksOf1024)
{
    std::vector<std::uint32_t> chunks;
    xls_binary_file file;
    file.set_callback([&](const std::uint8_t *, std::uint32_t n) {
        chunks.push_back(n);
        return static_cast<long>(n);
    });
    file.set_use_callback(true);
    const bytes data(3000, 0x5A);
    EXPECT_EQ(file.write_bytes(data.data(), static_cast<long>(data.size())), 0);
    // 3000 bytes go out as 1024 + 1024 + 952.
    EXPECT_EQ(chunks, (std::vector<std::uint32_t>{1024, 1024, 952}));
    // Single bytes and repeated bytes go one byte per call.
    chunks.clear();
    file.write_u16(0x1234);
    file.write_repeated(0, 3);
    EXPECT_EQ(chunks, (std::vector<std::uint32_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(file.close(), 0);
}

TEST(XlsBinaryFile, CallbackThatTakesNothingFailsInsteadOfLooping)
{
    xls_binary_file file;
    file.set_callback([](const std::uint8_t *, std::uint32_t) { return 0L; });
    file.set_use_callback(true);
    file.write_repeated(1, 10);
    // A callback that accepts zero bytes makes the write fail, and the failure shows up as close
    // returning -1.
    EXPECT_EQ(file.close(), -1);
}

TEST(XlsBinaryFile, WritesValuesToFile)
{
    testsupport::temp_dir dir;
    const std::string path = dir.path() + "/out.bin";
    xls_binary_file file;
    ASSERT_EQ(file.open(path), 0);
    xls_record r;
    r.append_u16(0xBEEF);
    file.write_record(r);
    file.write_byte(1);
    file.write_u16(0x0302);
    file.write_u32(0x07060504);
    file.write_repeated(0xFF, 2);
    // A count of 0 writes nothing, and values are written low byte first.
    file.write_repeated(0xEE, 0);
    ASSERT_EQ(file.close(), 0);
    std::ifstream in(path, std::ios::binary);
    const bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, (bytes{0xEF, 0xBE, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xFF}));
}

TEST(XlsBinaryFile, OpenInMissingFolderFails)
{
    xls_binary_file file;
    // open returns -1 when the folder does not exist; writes to the unopened file are ignored, and
    // close still returns 0.
    EXPECT_EQ(file.open("/nonexistent-folder-for-xls/out.xls"), -1);
    file.write_u32(1);  // not open: nothing happens
    EXPECT_EQ(file.close(), 0);
}

TEST(XlsBinaryFile, FullDiskIsReportedAtClose)
{
    xls_binary_file file;
    // /dev/full opens, but every write to it fails for lack of space. The 64 KiB may be buffered,
    // so the failure is reported by close.
    ASSERT_EQ(file.open("/dev/full"), 0);
    file.write_repeated(0x41, 64 * 1024);
    EXPECT_EQ(file.close(), -1);
}
