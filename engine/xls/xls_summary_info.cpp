/*
 * Builds the fixed bytes of the two property-set streams. A section object reserves its (id,
 * offset) table up front; each typed value call first claims the next table slot with the id and
 * the current offset, then appends the value. finish() pads the section to four bytes and patches
 * its size. property_set() puts a header declaring one section at offset 48 in front and pads the
 * result to 4096 bytes, and append_block() hands that block to the storage as a single unit.
 */
#include "xls_summary_info.h"

#include "xls_limits.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t block_size = 4096;
// The header before the section is 2 + 2 + 4 + 16 + 4 bytes, then a 16-byte format id and this
// 4-byte offset: 48 in all.
constexpr uint32_t section_offset = 48;
constexpr uint16_t code_page = xls_limits::code_page;

enum : uint32_t {
    vt_i2 = 0x0002,
    vt_i4 = 0x0003,
    vt_bool = 0x000B,
    vt_lpstr = 0x001E,
    vt_filetime = 0x0040,
    // The vector forms are the element type plus 0x1000, as 0x101E is vt_lpstr's 0x001E plus
    // 0x1000.
    vt_vector_variant = 0x100C,
    vt_vector_lpstr = 0x101E,
};

// Little-endian appends onto a plain byte vector; the block is assembled
// here and handed to the storage as one unit at the end.
struct bytes {
    std::vector<uint8_t> b;
    void u8(uint8_t v) { b.push_back(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void raw(const uint8_t *p, std::size_t n) { b.insert(b.end(), p, p + n); }
    void text(const std::string &s) { b.insert(b.end(), s.begin(), s.end()); }
    void align4()
    {
        // Zero bytes go on until the size is a multiple of four, for example 13 up to 16.
        while (b.size() % 4)
            u8(0);
    }
};

// A property section: the (id, offset) table is filled in as the values go
// in, so every offset is where its value really starts.
class section {
public:
    explicit section(std::size_t properties)
    {
        data.u32(0);  // size, set by finish()
        data.u32(static_cast<uint32_t>(properties));
        // Eight header bytes plus eight per property, all zero until filled; with 9 properties the
        // first value starts at offset 80. Offsets count from the section's start.
        data.b.resize(8 + 8 * properties, 0);
    }

    void i2(uint32_t id, uint16_t v)
    {
        begin(id);
        data.u32(vt_i2);
        data.u16(v);
        // A 16-bit value still fills four bytes.
        data.u16(0);
    }
    void i4(uint32_t id, uint32_t v)
    {
        begin(id);
        data.u32(vt_i4);
        data.u32(v);
    }
    void boolean(uint32_t id, bool v)
    {
        begin(id);
        data.u32(vt_bool);
        // True is stored as all ones in 16 bits, false as zero.
        data.u16(v ? 0xFFFF : 0);
        data.u16(0);
    }
    void lpstr(uint32_t id, const std::string &s, bool align)
    {
        begin(id);
        data.u32(vt_lpstr);
        counted(s);
        if (align)
            data.align4();
    }
    void filetime(uint32_t id, uint64_t t)
    {
        begin(id);
        data.u32(vt_filetime);
        data.u64(t);
    }
    void lpstr_vector(uint32_t id, const std::vector<std::string> &items)
    {
        begin(id);
        data.u32(vt_vector_lpstr);
        data.u32(static_cast<uint32_t>(items.size()));
        for (const std::string &s : items)
            counted(s);
    }
    // The heading pairs: one (name, count) variant pair per kind of sheet.
    void heading_pair(uint32_t id, const std::string &name, uint32_t n)
    {
        begin(id);
        data.u32(vt_vector_variant);
        // Two elements follow, and each carries its own type tag.
        data.u32(2);
        data.u32(vt_lpstr);
        counted(name);
        data.u32(vt_i4);
        data.u32(n);
    }

    std::vector<uint8_t> finish()
    {
        data.align4();
        uint32_t size = static_cast<uint32_t>(data.b.size());
        // The size covers the 8-byte header, the table, the values and the padding, and goes into
        // the four bytes reserved by the constructor.
        for (int i = 0; i < 4; ++i)
            data.b[i] = static_cast<uint8_t>(size >> (8 * i));
        return data.b;
    }

private:
    void begin(uint32_t id)
    {
        // Slots are taken in call order, not id order, so the number of value calls must not
        // exceed the count given to the constructor.
        std::size_t slot = 8 + 8 * next++;
        uint32_t offset = static_cast<uint32_t>(data.b.size());
        for (int i = 0; i < 4; ++i) {
            data.b[slot + i] = static_cast<uint8_t>(id >> (8 * i));
            data.b[slot + 4 + i] = static_cast<uint8_t>(offset >> (8 * i));
        }
    }
    // Byte count including the terminating zero, the bytes, the zero.
    void counted(const std::string &s)
    {
        // "abc" gives a count of 4, then the three bytes and a zero: 8 bytes.
        data.u32(static_cast<uint32_t>(s.size() + 1));
        data.text(s);
        data.u8(0);
    }

    bytes data;
    std::size_t next = 0;
};

std::vector<uint8_t> property_set(const uint8_t (&format_id)[16], const std::vector<uint8_t> &sec)
{
    bytes out;
    // Written low byte first, this comes out as FE FF.
    out.u16(0xFFFE);  // byte order
    out.u16(0);       // format version
    const uint8_t system_id[4] = {0x05, 0x01, 0x02, 0x00};
    out.raw(system_id, 4);
    out.b.resize(out.b.size() + 16, 0);  // class id
    out.u32(1);                          // one section
    out.raw(format_id, 16);
    out.u32(section_offset);
    out.raw(sec.data(), sec.size());
    // Zero padding up to the fixed block size.
    out.b.resize(block_size, 0);
    return out.b;
}

void append_block(xls_data_storage &storage, const std::vector<uint8_t> &block)
{
    // The storage takes ownership of the unit.
    auto *unit = new xls_record();
    unit->append_bytes(block.data(), static_cast<uint32_t>(block.size()));
    storage.append(unit);
}

const uint8_t summary_format_id[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                       0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
const uint8_t doc_summary_format_id[16] = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                           0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

}  // namespace

std::vector<uint8_t> xls_summary_info::block()
{
    // Nine matches the nine value calls below.
    section s(9);
    s.i2(1, code_page);
    s.lpstr(2, std::string(13, ' '), true);
    s.lpstr(4, "Brindlemoor", true);
    s.lpstr(6, std::string(31, ' '), true);
    s.lpstr(8, "Tremsey", true);
    s.lpstr(18, "Microsoft Excel", true);
    s.filetime(12, 0x01C3A0B90D5B7F80ull);  // 2003-11-01 20:45:15 UTC
    s.filetime(13, 0x01C3A0B9A4C0D280ull);  // 2003-11-01 20:49:29 UTC
    s.i4(19, 0);
    return property_set(summary_format_id, s.finish());
}

xls_summary_info::xls_summary_info()
{
    // One call, so the storage holds a single unit and its total is 4096.
    append_block(*this, block());
}

std::vector<uint8_t> xls_doc_summary_info::block()
{
    // Six matches the six value calls below.
    section s(6);
    s.i2(1, code_page);
    s.lpstr(15, std::string(), true);
    s.boolean(11, false);
    s.boolean(16, false);
    // The titles and the heading pair run on unpadded, as in the files this
    // block imitates.
    s.lpstr_vector(13, {"Hoja1"});
    // The name is counted in bytes, one per character in the code page stored as property 1.
    s.heading_pair(12, "Hojas de c\xE1lculo", 1);
    return property_set(doc_summary_format_id, s.finish());
}

xls_doc_summary_info::xls_doc_summary_info()
{
    append_block(*this, block());
}
