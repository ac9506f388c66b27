// A tiny PDF writer for tests: exact content streams, several pages, base-14
// fonts, raw extra objects, and helpers to damage or encrypt the result.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct pdf_page {
    double width = 612, height = 792;              // MediaBox in points
    std::string content;                           // the page's content stream, as is
    // Further entries of the content stream's dictionary, e.g.
    // "/Filter /FlateDecode" for a content given compressed.
    std::string content_entries;
    // Font resource name -> base-14 font name, e.g. {"F1", "Helvetica-Bold"}.
    // Written as Type1 fonts with WinAnsiEncoding and no descriptor.
    std::map<std::string, std::string> fonts;
    // Raw font dictionaries by resource name, e.g. {"F9", "12 0 R"}.
    std::map<std::string, std::string> font_refs;
    // Further raw entries of the Resources dictionary, e.g. "/XObject << /X1 7 0 R >>".
    std::string extra_resources;
    int rotate = 0;                                // /Rotate, written when not 0
    // Further raw entries of the page dictionary, e.g. "/Annots [9 0 R]".
    std::string extra_entries;
};

class pdf_writer {
public:
    // Returns the page's 1-based number.
    int add_page(const pdf_page &page);
    // Reserves an object number for a body given later with set_object.
    int reserve_object();
    // Adds a raw object ("<< ... >>", "[...]", ...) and returns its number.
    int add_object(const std::string &body);
    void set_object(int number, const std::string &body);
    // Adds a stream object: dict holds the entries without /Length.
    int add_stream(const std::string &dict_entries, const std::string &data);
    // Extra entries of the trailer, e.g. an /Encrypt reference.
    void set_trailer_extra(const std::string &entries) { trailer_extra = entries; }

    std::string bytes() const;
    void save(const std::string &path) const;

private:
    struct object { std::string body; bool is_page = false; int page_index = -1; };
    std::vector<object> objects;    // object n is objects[n-1]
    std::vector<pdf_page> pages;
    std::string trailer_extra;
};

// One page with the given content and Helvetica as /F1.
std::string single_page_pdf(const std::string &content, double width = 612, double height = 792);

// Overwrites bytes at offset (clipped to the end).
std::string damage_at(std::string pdf, size_t offset, const std::string &replacement);
// The first n bytes.
std::string truncated(const std::string &pdf, size_t n);

// Encrypts with `qpdf --encrypt`. bits is 40, 128 or 256; aes picks AES for
// 128 bits. Passwords may start with "-". Returns false when qpdf fails.
bool qpdf_encrypt(const std::string &in, const std::string &out, const std::string &user,
                  const std::string &owner, int bits, bool aes);

// Encrypts with `qpdf --encrypt` for the standard security handler's
// `revision` (2: RC4 40-bit, 3: RC4 128-bit, 4: AES-128, 5 and 6: AES-256),
// the passwords taken as exact bytes. Returns false when qpdf fails.
bool qpdf_encrypt_revision(const std::string &in, const std::string &out, const std::string &user,
                           const std::string &owner, int revision);

// Escapes text for a PDF literal string "(...)".
std::string pdf_literal(const std::string &text);

// content as a marked-content span whose ActualText is actual_text, written
// as a UTF-16BE hex string: "/Span << /ActualText <FEFF...> >> BDC content EMC".
std::string pdf_actual_text(const std::u32string &actual_text, const std::string &content);

}  // namespace testsupport
