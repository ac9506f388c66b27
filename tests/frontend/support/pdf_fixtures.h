// PDFs for the front end's tests, and what readers other than the front end
// make of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace frontendtest {

// A one-page PDF whose document title is `title` and whose page says `text`.
// Encrypted, the title is an encrypted string: reading it back from a copy
// proves the copy's key was right.
std::string titled_pdf(const std::string &title, const std::string &text = "Hello");

// The title Poppler reads from `path` opened without any password, when the
// document opens and is not encrypted; nothing otherwise.
std::optional<std::string> unencrypted_title(const std::string &path);

// True when `qpdf --show-encryption` reports `path` as not encrypted.
bool qpdf_sees_no_encryption(const std::string &path);

// Writes `pdf` with its last object and the cross-reference table moved to
// `offset`, behind a hole: a file of that size that takes almost no room, and
// whose reader needs 64-bit offsets. (The hole follows complete objects: the
// library would crawl through a hole right after the header.) Returns the
// file's size, -1 on failure.
std::int64_t write_sparse_pdf(const std::string &path, const std::string &pdf, std::int64_t offset);

// Makes `path` a file of `size` zero bytes that takes no room; false on
// failure.
bool write_sparse_zeros(const std::string &path, std::int64_t size);

}  // namespace frontendtest
