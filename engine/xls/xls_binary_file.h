// The output file of the workbook writer: bytes and little-endian values go
// to a file stream (or, unused here, to a callback).
#pragma once

#include "xls_record.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

// Takes up to `count` bytes and returns how many it took (0 or less stops
// the write and counts as a failure).
using xls_output_callback = std::function<long(const std::uint8_t *bytes, std::uint32_t count)>;

class xls_binary_file {
public:
    xls_binary_file() = default;
    // Closes the file when it is still open.
    virtual ~xls_binary_file();
    xls_binary_file(const xls_binary_file &) = delete;
    xls_binary_file &operator=(const xls_binary_file &) = delete;

    // Creates or truncates the file (mode 0666 less the umask); an open file
    // is closed first. 0 on success, -1 when it cannot be opened.
    int open(const std::string &name);
    // Each write returns 0; a failure is remembered and reported by close().
    // Writing to a file that is not open does nothing.
    int write_bytes(const void *bytes, long n);
    int write_byte(std::uint8_t b);
    int write_u16(std::uint16_t v);
    int write_u32(std::uint32_t v);
    int write_repeated(std::uint8_t b, std::uint32_t n);
    // A unit's written bytes (for a BIFF record: header and data).
    int write_record(const xls_record &unit);
    int write_storage(const xls_data_storage &storage);
    // 0 when every byte since open() reached the file and it closed cleanly,
    // -1 otherwise (full disk, I/O error, a callback that stopped taking).
    int close();
    bool is_open() const { return stream_.is_open(); }

    void set_callback(xls_output_callback callback) { callback_ = std::move(callback); }
    void set_use_callback(bool use) { use_callback_ = use; }

private:
    xls_output_callback callback_;
    std::ofstream stream_;
    bool use_callback_ = false;
    bool failed_ = false;
};
