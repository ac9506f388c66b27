/*
 * Checks the two fixed property-set blocks, xls_summary_info and xls_doc_summary_info. Each must
 * be a single 4096-byte unit whose header and section bytes sit at fixed offsets. Separately,
 * property_reader walks the section's id/offset table and decodes every value into a labelled
 * string. A value that moved or changed type is therefore caught even when the raw offsets look
 * plausible.
 */
#include "xls_summary_info.h"

#include "xls_le_bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using xls_test::u32_at;

namespace {

std::string bytes_of(const xls_data_storage &s)
{
    // Concatenates the units in order, which is the byte sequence a stream writer would emit.
    std::string out;
    for (const auto &u : s.units())
        out.append(reinterpret_cast<const char *>(u->buffer()), u->length());
    return out;
}

// A space follows every byte, so the expected strings also end with a space.
std::string hex(const std::string &b)
{
    std::string out;
    const char *digits = "0123456789ABCDEF";
    for (unsigned char c : b) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// A reader written from the property-set format: follows the property
// table's offsets and decodes each typed value into text.
struct property_reader {
    const std::string &b;
    std::size_t section;

    // A counted string is a 4-byte length followed by that many bytes, the last being a required
    // NUL, which is dropped. pos moves past all of them, so an 11-character name has count 12 and
    // advances pos by 16.
    std::string counted(std::size_t &pos) const
    {
        const std::uint32_t n = u32_at(b, pos);
        std::string s = b.substr(pos + 4, n);
        pos += 4 + n;
        EXPECT_EQ(s.back(), '\0');
        s.pop_back();
        return s;
    }

    // Reads a 4-byte type tag, then the value, and leaves pos just after the value. The
    // vector-of-variants case recurses, because each element carries its own tag.
    std::string value(std::size_t &pos) const
    {
        const std::uint32_t type = u32_at(b, pos);
        pos += 4;
        switch (type) {
        case 0x0002:
        case 0x000B: {
            // Two-byte values fill a 4-byte slot whose upper half must be zero.
            const std::uint32_t v = u32_at(b, pos) & 0xFFFF;
            EXPECT_EQ(u32_at(b, pos) >> 16, 0u);
            pos += 4;
            return (type == 0x0002 ? "i2:" : "bool:") + std::to_string(v);
        }
        case 0x0003:
            pos += 4;
            return "i4:" + std::to_string(u32_at(b, pos - 4));
        case 0x001E:
            return "str:" + counted(pos);
        case 0x0040: {
            // Eight bytes, low word first, printed as one 16-digit hex number.
            const std::uint64_t t = u32_at(b, pos) | std::uint64_t(u32_at(b, pos + 4)) << 32;
            pos += 8;
            char text[32];
            snprintf(text, sizeof text, "time:%016llX", static_cast<unsigned long long>(t));
            return text;
        }
        case 0x101E: {
            const std::uint32_t n = u32_at(b, pos);
            pos += 4;
            std::string out = "strs:";
            for (std::uint32_t i = 0; i < n; ++i)
                out += (i ? "," : "") + counted(pos);
            return out;
        }
        case 0x100C: {
            const std::uint32_t n = u32_at(b, pos);
            pos += 4;
            std::string out = "vars:";
            for (std::uint32_t i = 0; i < n; ++i)
                out += (i ? "," : "") + value(pos);
            return out;
        }
        }
        // An unknown tag fails the test. read() still goes on to the next table entry, since each
        // entry carries its own offset.
        ADD_FAILURE() << "unknown type " << type;
        return "?";
    }

    // id -> (offset, decoded value); also checks the section size covers
    // every value.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> read() const
    {
        std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> out;
        // The section starts with its byte size and its property count, followed by count pairs of
        // id and offset, 8 bytes each. Offsets count from the start of the section.
        const std::uint32_t size = u32_at(b, section);
        const std::uint32_t count = u32_at(b, section + 4);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t id = u32_at(b, section + 8 + 8 * i);
            const std::uint32_t offset = u32_at(b, section + 12 + 8 * i);
            std::size_t pos = section + offset;
            out[id] = {offset, value(pos)};
            // Only checks that each value ends inside the declared section size.
            EXPECT_LE(pos, section + size) << id;
        }
        return out;
    }
};

const std::string header_start("\xFE\xFF\x00\x00\x05\x01\x02\x00", 8);

}  // namespace

TEST(SummaryInfo, SummaryInformationBlock)
{
    xls_summary_info info;
    const std::string b = bytes_of(info);
    ASSERT_EQ(info.total(), 4096u);
    ASSERT_EQ(info.units().size(), 1u);
    ASSERT_EQ(b.size(), 4096u);

    EXPECT_EQ(b.substr(0, 8), header_start);
    EXPECT_EQ(b.substr(8, 16), std::string(16, '\0'));
    EXPECT_EQ(u32_at(b, 24), 1u);
    EXPECT_EQ(hex(b.substr(28, 16)), "E0 85 9F F2 F9 4F 68 10 AB 91 08 00 2B 27 B3 D9 ");
    // The one section starts at 48, so its table starts at 56, and a value at offset 0x50 lies at
    // 0x80: there type 2 and 0x04E4 are read below as i2:1252.
    EXPECT_EQ(u32_at(b, 44), 48u);
    // A section size of 244 ends the section at 292; everything after that is zero padding up to
    // 4096.
    EXPECT_EQ(u32_at(b, 48), 244u);
    EXPECT_EQ(hex(b.substr(0x80, 8)), "02 00 00 00 E4 04 00 00 ");
    // 0xA0 is 48 + 0x70: a string tag, then count 12, which includes the terminating NUL.
    EXPECT_EQ(b.substr(0xA0, 20), std::string("\x1E\0\0\0\x0C\0\0\0Brindlemoor\0", 20));
    EXPECT_EQ(b.substr(0xDC, 16), std::string("\x1E\0\0\0\x08\0\0\0Tremsey\0", 16));
    EXPECT_EQ(b.substr(292), std::string(4096 - 292, '\0'));

    property_reader r{b, 48};
    const std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> expected = {
        {1, {0x50, "i2:1252"}},
        {2, {0x58, "str:" + std::string(13, ' ')}},
        {4, {0x70, "str:Brindlemoor"}},
        {6, {0x84, "str:" + std::string(31, ' ')}},
        {8, {0xAC, "str:Tremsey"}},
        {18, {0xBC, "str:Microsoft Excel"}},
        {12, {0xD4, "time:01C3A0B90D5B7F80"}},
        {13, {0xE0, "time:01C3A0B9A4C0D280"}},
        {19, {0xEC, "i4:0"}},
    };
    EXPECT_EQ(r.read(), expected);
    // The table's order is part of the layout.
    const std::uint32_t order[] = {1, 2, 4, 6, 8, 18, 12, 13, 19};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(u32_at(b, 56 + 8 * i), order[i]);
}

TEST(SummaryInfo, DocumentSummaryInformationBlock)
{
    xls_doc_summary_info info;
    const std::string b = bytes_of(info);
    ASSERT_EQ(info.total(), 4096u);
    ASSERT_EQ(info.units().size(), 1u);

    EXPECT_EQ(b.substr(0, 8), header_start);
    EXPECT_EQ(hex(b.substr(28, 16)), "02 D5 CD D5 9C 2E 1B 10 93 97 08 00 2B 2C F9 AE ");
    EXPECT_EQ(u32_at(b, 44), 48u);
    // A size of 152 ends this section at byte 200. The value at 0x9E (48 + 0x6E) is a vector of
    // two variants.
    EXPECT_EQ(u32_at(b, 48), 152u);
    EXPECT_EQ(hex(b.substr(0x9E, 8)), "0C 10 00 00 02 00 00 00 ");
    EXPECT_EQ(b.substr(200), std::string(4096 - 200, '\0'));

    property_reader r{b, 48};
    // The empty string still has count 1 for its NUL. The string vector holds one sheet name, and
    // the variant vector pairs a string with an i4.
    const std::map<std::uint32_t, std::pair<std::uint32_t, std::string>> expected = {
        {1, {0x38, "i2:1252"}},
        {15, {0x40, "str:"}},
        {11, {0x4C, "bool:0"}},
        {16, {0x54, "bool:0"}},
        {13, {0x5C, "strs:Hoja1"}},
        {12, {0x6E, "vars:str:Hojas de c\xE1lculo,i4:1"}},
    };
    EXPECT_EQ(r.read(), expected);
    const std::uint32_t order[] = {1, 15, 11, 16, 13, 12};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(u32_at(b, 56 + 8 * i), order[i]);
}
