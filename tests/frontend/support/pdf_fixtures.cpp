/*
 * Makes PDF test files and asks other readers about them: a titled one-page document, Poppler's
 * and qpdf's verdicts, and sparse files far larger than the room they take. The sparse PDF is made
 * by editing a finished PDF's text, so it relies on the last object, the xref table and the
 * startxref line coming last.
 */
#include "pdf_fixtures.h"

#include "pdf_silent_error.h"
#include "pdf_writer.h"
#include "run_process.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace frontendtest {

std::string titled_pdf(const std::string &title, const std::string &text)
{
    testsupport::pdf_writer w;
    testsupport::pdf_page page;
    page.content = "BT /F1 12 Tf 72 700 Td " + testsupport::pdf_literal(text) + " Tj ET";
    page.fonts["F1"] = "Helvetica";
    w.add_page(page);
    const int info = w.add_object("<< /Title " + testsupport::pdf_literal(title) + " >>");
    w.set_trailer_extra("/Info " + std::to_string(info) + " 0 R");
    return w.bytes();
}

std::optional<std::string> unencrypted_title(const std::string &path)
{
    pdf_silence_library();
    PDFDoc doc(std::make_unique<GooString>(path));
    if (!doc.isOk() || doc.isEncrypted()) return std::nullopt;
    const std::unique_ptr<GooString> title = doc.getDocInfoTitle();
    return title ? title->toStr() : std::string();
}

bool qpdf_sees_no_encryption(const std::string &path)
{
    const testsupport::process_result r = testsupport::run_process({"qpdf", "--show-encryption", path}, 60);
    return (r.exit_code == 0 || r.exit_code == 3) && r.out.find("File is not encrypted") != std::string::npos;
}

namespace {

// A cross-reference entry of an object in use at `offset`.
std::string xref_entry(long long offset)
{
    char entry[32];
    // Each entry is 20 bytes: offset 1234 gives "0000001234 00000 n " and a newline. The same text
    // is searched for and replaced below.
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", offset);
    return entry;
}

}  // namespace

std::int64_t write_sparse_pdf(const std::string &path, const std::string &pdf, std::int64_t offset)
{
    const size_t xref = pdf.rfind("\nxref\n") + 1;
    // xref is where the xref keyword starts, just past its newline; last is the start of the line
    // holding the final " 0 obj" before it, which is the last object.
    const size_t last = pdf.rfind('\n', pdf.rfind(" 0 obj\n", xref)) + 1;
    // Everything from last onward moves by shift: with last 500 and offset 5,000,000,000, shift is
    // 4,999,999,500, and it is added to the old startxref value too.
    const std::int64_t shift = offset - static_cast<std::int64_t>(last);
    std::string tail = pdf.substr(last, pdf.rfind("startxref\n") - last);
    const std::string old_entry = xref_entry(static_cast<long long>(last));
    const size_t at = tail.find(old_entry);
    // Without the old entry the table cannot be patched, so nothing is written.
    if (at == std::string::npos) return -1;
    tail.replace(at, old_entry.size(), xref_entry(offset));
    tail += "startxref\n" + std::to_string(static_cast<std::int64_t>(xref) + shift) + "\n%%EOF\n";

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const bool ok = ::pwrite(fd, pdf.data(), last, 0) == static_cast<ssize_t>(last) &&
                    ::pwrite(fd, tail.data(), tail.size(), offset) == static_cast<ssize_t>(tail.size());
    ::close(fd);
    return ok ? offset + static_cast<std::int64_t>(tail.size()) : -1;
}

bool write_sparse_zeros(const std::string &path, std::int64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

}  // namespace frontendtest
