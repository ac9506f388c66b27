/*
 * Implements the growable byte buffer and the two classes built on it. Every append goes through
 * grow(), which swaps in a larger zero-filled array holding the old bytes, so the bytes past
 * length() stay zero. Multi-byte values go out one byte at a time, low byte first, so the order is
 * little-endian on any host. A BIFF record reserves its four header bytes when constructed and
 * later patches the type and data length in place through set_u16_at(). The storage takes
 * ownership of each unit and adds its length to the total at that moment.
 */
#include "xls_record.h"

#include <cstring>
#include <vector>

std::uint8_t *xls_record::at(std::uint32_t index)
{
    if (!buffer_)
        return nullptr;
    // The index is clamped to length_: with 6 bytes written, index 9 gives buffer + 6.
    return buffer_.get() + (index < length_ ? index : length_);
}

void xls_record::assign(const xls_record &other)
{
    if (&other == this)
        return;
    std::unique_ptr<std::uint8_t[]> copy;
    // A source with no capacity has no buffer, so the copy stays null and this record ends empty
    // too.
    if (other.capacity_ > 0) {
        copy.reset(new std::uint8_t[other.capacity_]);
        std::memcpy(copy.get(), other.buffer_.get(), other.capacity_);
    }
    buffer_ = std::move(copy);
    capacity_ = other.capacity_;
    length_ = other.length_;
}

void xls_record::grow(std::uint32_t n)
{
    if (n == 0)
        n = 10;
    // The trailing () zero-fills the new array, which keeps every byte past length_ zero; one
    // append_byte on a full 10-byte buffer grows it to 20.
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[capacity_ + n]());
    if (capacity_ > 0)
        std::memcpy(bigger.get(), buffer_.get(), capacity_);
    buffer_ = std::move(bigger);
    capacity_ += n;
}

void xls_record::append_byte(std::uint8_t b)
{
    if (length_ >= capacity_)
        grow(10);
    buffer_[length_++] = b;
}

void xls_record::append(const xls_record &other)
{
    if (&other == this) {
        // The bytes are copied out first because append_bytes may grow and replace buffer_,
        // freeing the bytes it would read from.
        std::vector<std::uint8_t> copy(buffer_.get(), buffer_.get() + length_);
        append_bytes(copy.data(), static_cast<std::uint32_t>(copy.size()));
        return;
    }
    append_bytes(other.buffer_.get(), other.length_);
}

void xls_record::append_bytes(const void *source, std::uint32_t n)
{
    const std::uint32_t room = capacity_ - length_;
    // Room is made before the null check, which is how a null source reserves space. With capacity
    // 10, length 8 and n 5, room is 2 and the buffer grows by 4 to 14.
    if (room < n)
        grow(n - room + 1);
    if (!source || n == 0)
        return;
    std::memcpy(buffer_.get() + length_, source, n);
    length_ += n;
}

void xls_record::append_repeated(std::uint8_t b, std::uint32_t n)
{
    const std::uint32_t room = capacity_ - length_;
    if (room < n)
        grow(n - room + 1);
    if (n == 0)
        return;
    std::memset(buffer_.get() + length_, b, n);
    length_ += n;
}

void xls_record::append_u16(std::uint16_t v)
{
    append_byte(static_cast<std::uint8_t>(v & 0xFF));
    append_byte(static_cast<std::uint8_t>(v >> 8));
}

void xls_record::append_u32(std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        append_byte(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void xls_record::append_u64(std::uint64_t bits)
{
    for (int shift = 0; shift < 64; shift += 8)
        append_byte(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
}

void xls_record::append_double(double value)
{
    static_assert(sizeof(double) == sizeof(std::uint64_t), "IEEE double expected");
    std::uint64_t bits;
    // memcpy reads the double's bit pattern without a cast that breaks aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    append_u64(bits);
}

std::uint8_t xls_record::set_u16_at(std::uint16_t v, std::uint32_t position)
{
    std::uint8_t status = 0;
    if (buffer_ && position < length_)
        buffer_[position] = static_cast<std::uint8_t>(v & 0xFF);
    else
        status = 0x9C;
    // Each byte is checked on its own, so a value straddling the end still stores its low byte but
    // reports failure; the comparison position + 1 > position rejects the wrap at the largest
    // position.
    if (buffer_ && position + 1 < length_ && position + 1 > position)
        buffer_[position + 1] = static_cast<std::uint8_t>(v >> 8);
    else
        status = 0x9C;
    return status;
}

std::uint16_t xls_record::get_u16_at(std::uint32_t position) const
{
    // Reading through at() would touch the byte just past a full buffer.
    const auto byte = [this](std::uint32_t i) -> std::uint16_t {
        return (buffer_ && i < length_) ? buffer_[i] : 0;
    };
    return static_cast<std::uint16_t>(byte(position) | (byte(position + 1) << 8));
}

xls_biff_record::xls_biff_record()
{
    // After this the length is 4 and the zeroed header reads as type 0 and data length 0.
    append_repeated(0, 4);
}

xls_biff_record::xls_biff_record(std::uint16_t type, const std::uint8_t *data, std::uint32_t n)
{
    append_repeated(0, 4);
    set_type(type);
    append_bytes(data, n);
    // The length is sealed only after the data, so the header counts exactly n bytes.
    seal_length();
}

void xls_data_storage::append(std::unique_ptr<xls_record> unit)
{
    // A null unit is dropped and leaves the total unchanged.
    if (!unit)
        return;
    total_ += unit->length();
    units_.push_back(std::move(unit));
}
