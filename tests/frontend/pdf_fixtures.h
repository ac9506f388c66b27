// PDFs for the front end's tests, and what readers other than the front end
// make of them.
#pragma once

#include <optional>
#include <string>

namespace frontendtest {

// A one-page PDF whose document title is `title`. Encrypted, the title is an
// encrypted string: reading it back from a copy proves the copy's key was right.
std::string titled_pdf(const std::string &title);

// The title Poppler reads from `path` opened without any password, when the
// document opens and is not encrypted; nothing otherwise.
std::optional<std::string> unencrypted_title(const std::string &path);

// True when `qpdf --show-encryption` reports `path` as not encrypted.
bool qpdf_sees_no_encryption(const std::string &path);

}  // namespace frontendtest
