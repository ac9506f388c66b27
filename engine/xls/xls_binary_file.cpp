/*
 * Sends bytes either to a binary output file or to a callback, writing 16- and 32-bit values least
 * significant byte first. Each write returns 0 and does not report errors itself. Instead, any
 * failure is kept in failed_, which open() clears and close() reports and clears, so a caller
 * checks close() alone. Records and storages go out as their raw buffers, in storage order.
 */
#include "xls_binary_file.h"

#include <algorithm>

xls_binary_file::~xls_binary_file()
{
    if (stream_.is_open())
        stream_.close();
}

int xls_binary_file::open(const std::string &name)
{
    if (stream_.is_open())
        stream_.close();
    // Drops the error flags of any earlier file, and the failure recorded for it, so that close()
    // later reports on this file alone.
    stream_.clear();
    failed_ = false;
    stream_.open(name, std::ios::binary | std::ios::out | std::ios::trunc);
    return stream_.is_open() && stream_.good() ? 0 : -1;
}

int xls_binary_file::write_bytes(const void *bytes, long n)
{
    if (n <= 0 || !bytes)
        return 0;
    const auto *p = static_cast<const std::uint8_t *>(bytes);
    if (use_callback_) {
        if (!callback_)
            return 0;
        while (n > 0) {
            // Chunks are at most 1024 bytes. If the callback takes each chunk whole, 2500 bytes go
            // as 1024, 1024 and 452. After a partial take, the next chunk starts at the first byte
            // not taken.
            const auto chunk = static_cast<std::uint32_t>(std::min<long>(n, 1024));
            const long taken = callback_(p, chunk);
            // A callback that takes nothing would loop for ever.
            if (taken <= 0 || taken > static_cast<long>(chunk)) {
                failed_ = true;
                return 0;
            }
            p += taken;
            n -= taken;
        }
        return 0;
    }
    if (!stream_.is_open())
        return 0;
    if (n > 1)
        stream_.write(reinterpret_cast<const char *>(p), n);
    else
        stream_.put(static_cast<char>(*p));
    if (!stream_)
        failed_ = true;
    return 0;
}

int xls_binary_file::write_byte(std::uint8_t b)
{
    return write_bytes(&b, 1);
}

int xls_binary_file::write_u16(std::uint16_t v)
{
    // Low byte first, so 0x1234 goes out as 0x34 and then 0x12.
    write_byte(static_cast<std::uint8_t>(v & 0xFF));
    return write_byte(static_cast<std::uint8_t>(v >> 8));
}

int xls_binary_file::write_u32(std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        write_byte(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    return 0;
}

int xls_binary_file::write_repeated(std::uint8_t b, std::uint32_t n)
{
    // A callback sees single bytes, as from write_byte; the file takes blocks.
    if (use_callback_) {
        for (; n > 0; --n)
            write_byte(b);
        return 0;
    }
    std::uint8_t block[512];
    std::fill(std::begin(block), std::end(block), b);
    while (n > 0) {
        // One block is reused for every chunk, so 1300 copies of a byte go out as 512, 512 and
        // 276.
        const std::uint32_t chunk = std::min<std::uint32_t>(n, sizeof block);
        write_bytes(block, chunk);
        n -= chunk;
    }
    return 0;
}

int xls_binary_file::write_record(const xls_record &unit)
{
    return write_bytes(unit.buffer(), static_cast<long>(unit.length()));
}

int xls_binary_file::write_storage(const xls_data_storage &storage)
{
    for (const auto &unit : storage.units())
        write_record(*unit);
    return 0;
}

int xls_binary_file::close()
{
    if (stream_.is_open()) {
        stream_.flush();
        if (!stream_)
            failed_ = true;
        stream_.close();
        if (stream_.fail())
            failed_ = true;
    }
    // The flag is reset here as well, because callback writes never pass through open(); a later
    // run then starts with no earlier failure.
    const bool failed = failed_;
    failed_ = false;
    return failed ? -1 : 0;
}
