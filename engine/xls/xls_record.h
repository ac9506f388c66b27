// Growable little-endian byte buffers: every BIFF record, every raw block of
// the property-set streams and every run of stream padding is one of these.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

// A byte buffer that only grows. The bytes between length() and capacity()
// are always zero. Little-endian whatever the host.
class xls_record {
public:
    xls_record() = default;
    virtual ~xls_record() = default;
    xls_record(const xls_record &) = delete;
    xls_record &operator=(const xls_record &) = delete;

    // Pointer to byte `index`; an index at or beyond length() gives the
    // pointer to the byte at length() (null while nothing was ever written).
    virtual std::uint8_t *at(std::uint32_t index);
    // Takes other's capacity, length and a copy of its whole buffer.
    virtual void assign(const xls_record &other);
    virtual void append_byte(std::uint8_t b);
    // Appends other's written bytes; appending a unit to itself doubles it.
    virtual void append(const xls_record &other);
    virtual std::uint32_t capacity() const { return capacity_; }
    virtual std::uint32_t length() const { return length_; }

    std::uint8_t *buffer() { return buffer_.get(); }
    const std::uint8_t *buffer() const { return buffer_.get(); }

    // A null source only reserves room for n more bytes.
    void append_bytes(const void *source, std::uint32_t n);
    void append_repeated(std::uint8_t b, std::uint32_t n);
    void append_u16(std::uint16_t v);
    void append_u32(std::uint32_t v);
    // The 64 bits of an IEEE double (cell numbers).
    void append_u64(std::uint64_t bits);
    void append_double(double value);

    // Overwrites written bytes only: returns 0, or 0x9C when a byte fell
    // outside the written bytes (that byte is then not stored).
    std::uint8_t set_u16_at(std::uint16_t v, std::uint32_t position);
    // Bytes outside the written bytes read as 0.
    std::uint16_t get_u16_at(std::uint32_t position) const;

protected:
    // Enlarges the zero-filled buffer by n bytes (0 counts as 10).
    void grow(std::uint32_t n);

private:
    std::uint32_t capacity_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint32_t length_ = 0;
};

// A record whose first four bytes are the BIFF header: 16-bit type, 16-bit
// data length. A new one holds just the zeroed header (length 4). Record
// classes set the type, append their data, then store the data length.
class xls_biff_record : public xls_record {
public:
    xls_biff_record();
    // A finished record of the given type holding a copy of n data bytes.
    xls_biff_record(std::uint16_t type, const std::uint8_t *data, std::uint32_t n);

    std::uint8_t set_type(std::uint16_t t) { return set_u16_at(t, 0); }
    std::uint16_t type() const { return get_u16_at(0); }
    std::uint8_t set_length(std::uint16_t n) { return set_u16_at(n, 2); }
    // Stores length() - 4 in the header (cut to 16 bits).
    void seal_length() { set_length(static_cast<std::uint16_t>(data_length())); }

    std::uint8_t *data() { return buffer() + 4; }
    const std::uint8_t *data() const { return buffer() + 4; }
    std::uint32_t data_length() const { return length() - 4; }
};

// The content of one compound-file stream: owned units in append order and
// the running byte total. A unit must not change once appended: total() is
// counted at append time.
class xls_data_storage {
public:
    using unit_list = std::list<std::unique_ptr<xls_record>>;

    xls_data_storage() = default;
    virtual ~xls_data_storage() = default;
    xls_data_storage(const xls_data_storage &) = delete;
    xls_data_storage &operator=(const xls_data_storage &) = delete;

    void append(std::unique_ptr<xls_record> unit);
    void append(xls_record *unit) { append(std::unique_ptr<xls_record>(unit)); }

    std::uint32_t total() const { return total_; }
    const unit_list &units() const { return units_; }

private:
    unit_list units_;
    std::uint32_t total_ = 0;
};
