// How a typed password reaches a PDF library's standard security handler.
//
// The handlers read a bounded password: the RC4 and AES-128 handlers
// (revisions 2 to 4) use at most 32 bytes, the AES-256 handler (revisions 5
// and 6) at most 127 bytes of UTF-8. Poppler's AES-256 check overflows a stack
// buffer on 128 bytes or more, so nothing longer may ever reach it. Revisions
// 2 to 4 define the password in PDFDocEncoding, which a UTF-8 terminal does not
// type: "päss" typed there must also be tried as its Latin-1 bytes, and "€uro"
// or "“quoted”" as their PDFDocEncoding bytes (which differ from Latin-1 for
// the euro sign, quotes, dashes, the bullet, the trade mark and a few more).
//
// Pure functions on byte strings; no library is called. The results hold the
// password: callers keep them no longer than the open they serve, and forget
// them with pdf_password_forget.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The byte forms of `typed` to try, in order, on a document whose standard
// security handler has revision `revision` (the "R" entry of its "Encrypt"
// dictionary; 0 when the document has none or it cannot be read). Never empty:
// the first is `typed` itself, bounded (revisions below 5: its first 32 bytes;
// from 5 on: at most 127 bytes, never cutting a UTF-8 character). Other
// forms may follow:
//   - revisions below 5: the Latin-1 form, when the characters that give
//     its 32 bytes (the first 32 of `typed`, the last read whole) are valid
//     UTF-8, not all ASCII, and held by Latin-1; then the PDFDocEncoding
//     form, when PDFDocEncoding holds them all and that form is not one
//     already given (for letters it is the Latin-1 one). Nothing after
//     those characters is looked at;
//   - from 5 on: the first 127 bytes as they are, when that cut splits a
//     character (producers that cut the bytes wherever they fall made the
//     document's key from those).
// Every result is at most pdf_password_max_bytes(revision) long. An unknown
// revision (0) gets the shorter bound, which no handler overflows.
std::vector<std::string> pdf_password_attempts(const std::string &typed, int revision);

// The forms pdf_password_attempts gives, held for one open and forgotten
// (pdf_password_forget) when the holder goes.
class pdf_password_forms {
public:
    pdf_password_forms(const std::string &typed, int revision) : forms_(pdf_password_attempts(typed, revision)) {}
    ~pdf_password_forms();
    pdf_password_forms(const pdf_password_forms &) = delete;
    pdf_password_forms &operator=(const pdf_password_forms &) = delete;

    const std::vector<std::string> &forms() const { return forms_; }

private:
    std::vector<std::string> forms_;
};

// 32 for revisions below 5, 127 from 5 on.
std::size_t pdf_password_max_bytes(int revision);

// Overwrites the bytes of `password` (in a way the compiler keeps), then
// empties it.
void pdf_password_forget(std::string &password);
