/*
 * Assembles a PDF 1.4 file in memory from numbered objects and from pages described as pdf_page
 * values. It also wraps qpdf for encryption and offers helpers for content-stream strings. Callers
 * add or reserve objects first and receive their numbers. bytes() then places after them the
 * catalog, the page tree, one font object per distinct base font, and for each page a content
 * stream and a page object. It writes every object and ends with a cross-reference table built
 * from the offsets it counted while writing. bytes() is const and rebuilds everything on each
 * call, so pages added later appear in the next call.
 */
#include "pdf_writer.h"

#include "run_process.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {
// Formats to four decimals, then strips trailing zeros and any bare point: 612 gives "612.0000",
// then "612"; 0.5 gives "0.5000", then "0.5".
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

int pdf_writer::add_page(const pdf_page &page) {
    pages.push_back(page);
    // Returns the page's 1-based position, not an object number. Page objects are numbered only in
    // bytes().
    return static_cast<int>(pages.size());
}

int pdf_writer::reserve_object() {
    objects.push_back({});
    // Numbers are 1-based, so object n lives at objects[n - 1]. A reserved object that is never
    // set is written as null.
    return static_cast<int>(objects.size());
}

int pdf_writer::add_object(const std::string &body) {
    objects.push_back({body});
    return static_cast<int>(objects.size());
}

void pdf_writer::set_object(int number, const std::string &body) {
    // at() throws std::out_of_range for any number never handed out. 0 wraps to a huge index, so
    // it throws too.
    objects.at(static_cast<size_t>(number - 1)).body = body;
}

int pdf_writer::add_stream(const std::string &dict_entries, const std::string &data) {
    // Length counts only data. The newlines after "stream" and before "endstream" fall outside it.
    return add_object("<< " + dict_entries + " /Length " + std::to_string(data.size()) +
                      " >>\nstream\n" + data + "\nendstream");
}

std::string pdf_writer::bytes() const {
    // User objects keep their numbers; catalog, page tree, pages, contents and
    // fonts follow them.
    std::vector<std::string> bodies;
    for (const auto &o : objects) bodies.push_back(o.body);
    auto add = [&](const std::string &b) {
        bodies.push_back(b);
        return static_cast<int>(bodies.size());
    };
    // Catalog and tree are added as placeholders first, so each page can name the tree's number as
    // /Parent. Their bodies are filled in after the loop.
    const int catalog = add("");
    const int tree = add("");
    // Keyed by base font, so pages that share a base font share one font object, even under
    // different resource names.
    std::map<std::string, int> font_objects;
    std::string kids;
    for (const auto &p : pages) {
        std::string fonts;
        for (const auto &[res, base] : p.fonts) {
            auto it = font_objects.find(base);
            if (it == font_objects.end())
                it = font_objects
                         .emplace(base, add("<< /Type /Font /Subtype /Type1 /BaseFont /" + base +
                                            " /Encoding /WinAnsiEncoding >>"))
                         .first;
            fonts += "/" + res + " " + std::to_string(it->second) + " 0 R ";
        }
        // font_refs values are copied verbatim, so a page can point at a font object the caller
        // added itself.
        for (const auto &[res, ref] : p.font_refs) fonts += "/" + res + " " + ref + " ";
        const std::string entries = p.content_entries.empty() ? "" : " " + p.content_entries;
        // Each content stream directly precedes its page object. Any font first met on that page
        // comes just before both.
        const int contents = add("<< /Length " + std::to_string(p.content.size()) + entries + " >>\nstream\n" +
                                 p.content + "\nendstream");
        std::string page = "<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 " +
                           num(p.width) + " " + num(p.height) + "] /Contents " +
                           std::to_string(contents) + " 0 R /Resources << /ProcSet [/PDF /Text] ";
        if (!fonts.empty()) page += "/Font << " + fonts + ">> ";
        page += p.extra_resources + " >>";
        // A rotate of 0 leaves the entry out.
        if (p.rotate) page += " /Rotate " + std::to_string(p.rotate);
        if (!p.extra_entries.empty()) page += " " + p.extra_entries;
        page += " >>";
        kids += std::to_string(add(page)) + " 0 R ";
    }
    bodies[static_cast<size_t>(catalog - 1)] = "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>";
    bodies[static_cast<size_t>(tree - 1)] =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";

    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // offsets[i] is the byte position of object i + 1, recorded before its text is appended.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + (bodies[i].empty() ? "null" : bodies[i]) + "\nendobj\n";
    }
    const size_t xref = out.size();
    // Entry 0 heads the free list, so the count is the number of objects plus one.
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t off : offsets) {
        // Every entry is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a
        // space, "n", a space and a newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    // trailer_extra is inserted verbatim between the /Root reference and the closing brackets.
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root " + std::to_string(catalog) +
           " 0 R " + trailer_extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

void pdf_writer::save(const std::string &path) const { write_file(path, bytes()); }

std::string single_page_pdf(const std::string &content, double width, double height) {
    pdf_writer w;
    pdf_page p;
    p.width = width;
    p.height = height;
    p.content = content;
    p.fonts["F1"] = "Helvetica";
    w.add_page(p);
    return w.bytes();
}

std::string damage_at(std::string pdf, size_t offset, const std::string &replacement) {
    // Overwrites in place and never grows the data. Replacement bytes past the end are dropped, so
    // an offset at or past the size returns the input unchanged.
    for (size_t i = 0; i < replacement.size() && offset + i < pdf.size(); ++i) pdf[offset + i] = replacement[i];
    return pdf;
}

// A length beyond the size returns the whole document.
std::string truncated(const std::string &pdf, size_t n) { return pdf.substr(0, n); }

namespace {

// qpdf reads a password that starts with "-" on its command line as an
// option; its job file takes any text.
bool qpdf_encrypt_by_job(const std::string &in, const std::string &out, const std::string &user,
                         const std::string &owner, int bits, bool aes) {
    nlohmann::json key = nlohmann::json::object();
    // Only the 128-bit section carries a useAes choice. Other key sizes get an empty object.
    if (bits == 128) key["useAes"] = aes ? "y" : "n";
    const nlohmann::json job = {
        {"inputFile", in},
        {"outputFile", out},
        {"allowWeakCrypto", ""},
        {"encrypt", {{"userPassword", user}, {"ownerPassword", owner}, {std::to_string(bits) + "bit", key}}}};
    // The job file sits next to the output and is removed whatever qpdf's result.
    const std::string job_file = out + ".job.json";
    write_file(job_file, job.dump());
    process_result r = run_process({"qpdf", "--job-json-file=" + job_file}, 60);
    std::remove(job_file.c_str());
    return r.exit_code == 0 || r.exit_code == 3;
}

}  // namespace

bool qpdf_encrypt(const std::string &in, const std::string &out, const std::string &user,
                  const std::string &owner, int bits, bool aes) {
    // rfind from position 0 tests only for a leading '-'. Such passwords go through the JSON job
    // file instead of the argument list.
    if (user.rfind('-', 0) == 0 || owner.rfind('-', 0) == 0)
        return qpdf_encrypt_by_job(in, out, user, owner, bits, aes);
    std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", user, owner,
                                     std::to_string(bits)};
    if (bits == 128) args.push_back(aes ? "--use-aes=y" : "--use-aes=n");
    // Placing "--" before the file names keeps them from being read as options.
    args.push_back("--");
    args.push_back(in);
    args.push_back(out);
    process_result r = run_process(args, 60);
    return r.exit_code == 0 || r.exit_code == 3;  // 3: warnings only
}

bool qpdf_encrypt_revision(const std::string &in, const std::string &out, const std::string &user,
                           const std::string &owner, int revision) {
    // The revision picks the key length: 2 gives 40 bits, 3 and 4 give 128 bits with AES off or
    // on, and 5 or 6 give 256 bits, with 5 adding --force-R5.
    std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--password-mode=bytes", "--encrypt", user,
                                     owner, revision == 2 ? "40" : revision <= 4 ? "128" : "256"};
    if (revision == 3) args.push_back("--use-aes=n");
    if (revision == 4) args.push_back("--use-aes=y");
    if (revision == 5) args.push_back("--force-R5");
    args.push_back("--");
    args.push_back(in);
    args.push_back(out);
    process_result r = run_process(args, 60);
    return r.exit_code == 0 || r.exit_code == 3;  // 3: warnings only
}

std::string pdf_literal(const std::string &text) {
    std::string s = "(";
    for (char c : text) {
        // Escapes only parentheses and backslash. Every other byte, newlines included, is copied
        // as is, so a(b) becomes (a\(b\)).
        if (c == '(' || c == ')' || c == '\\') s += '\\';
        s += c;
    }
    return s + ")";
}

std::string pdf_actual_text(const std::u32string &actual_text, const std::string &content) {
    // Encodes the text as UTF-16BE hex after a byte-order mark, with code points above U+FFFF
    // split into surrogate pairs. For U+1F600, subtracting 0x10000 leaves 0xF600, which gives D83D
    // and DE00.
    std::string hex = "FEFF";
    char unit[8];
    auto put = [&](unsigned u) {
        std::snprintf(unit, sizeof unit, "%04X", u);
        hex += unit;
    };
    for (char32_t c : actual_text) {
        if (c < 0x10000) {
            put(static_cast<unsigned>(c));
        } else {
            put(0xD800 + ((static_cast<unsigned>(c) - 0x10000) >> 10));
            put(0xDC00 + ((static_cast<unsigned>(c) - 0x10000) & 0x3FF));
        }
    }
    // Wraps the content in a marked-content span whose /ActualText gives the text for what that
    // content draws.
    return "/Span << /ActualText <" + hex + "> >> BDC " + content + " EMC\n";
}

}  // namespace testsupport
