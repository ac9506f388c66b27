/*
 * Builds the documents that page_cost_documents returns, each with pdf_writer and each with the
 * texts a converter must still find. The costly parts come from small helpers. add_picture stores
 * a large generated JPEG 2000 stream. huge_inline_image is a content fragment that declares a vast
 * inline image but holds only a few bytes. flate compresses a content stream so that megabytes of
 * junk stay small in the file. Each page registers Helvetica as F1 for the text that line
 * produces.
 */
#include "page_cost_fixtures.h"

#include "driver_fixtures.h"
#include "jpx_codestream.h"
#include "pdf_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Compresses at zlib's best level into a buffer sized by compressBound, then shrinks the buffer to
// the length compress2 reports. Any zlib failure throws instead of returning partial data.
std::string flate(const std::string &data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress");
    out.resize(size);
    return out;
}

// Always uses generation 0, the generation pdf_writer gives every object it writes.
std::string ref(int object) { return std::to_string(object) + " 0 R"; }

// A picture as large as a scanned page's, whose decoding takes a good part
// of a second.
constexpr int picture_side = 2500;

// Each call adds a new object holding a new 2500 x 2500 three-component codestream and returns its
// number. To share one image, callers must reuse that number.
int add_picture(pdf_writer &w) {
    return w.add_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(picture_side) + " /Height " +
                            std::to_string(picture_side) + " /Filter /JPXDecode",
                        jpx_codestream(picture_side, picture_side, 3));
}

const char *const huge_inline_image = "q 100 0 0 100 100 100 cm BI /W 100000 /H 100000 /BPC 8 /CS /G ID \n\xff\xff\n EI Q\n";

std::string line(const std::string &text) { return text_lines_content({text}, 72); }

page_cost_document jpx_pages(int pages) {
    pdf_writer w;
    const int picture = add_picture(w);
    // pdf is filled only after the loop has added every page. texts gets one entry per page, in
    // page order.
    page_cost_document d{"jpx-pages", "", {}};
    for (int n = 1; n <= pages; ++n) {
        const std::string text = "Scan " + std::to_string(n) + " of the archive";
        pdf_page p;
        // The matrix stretches the unit-square image over a 612 by 792 point area, then the page's
        // line of text is drawn.
        p.content = "q 612 0 0 792 0 0 cm /Im Do Q\n" + line(text);
        p.fonts["F1"] = "Helvetica";
        p.extra_resources = "/XObject << /Im " + ref(picture) + " >>";
        w.add_page(p);
        d.texts.push_back(text);
    }
    d.pdf = w.bytes();
    return d;
}

page_cost_document inline_declared_huge() {
    pdf_writer w;
    pdf_page p;
    p.content = line("Before the image") + huge_inline_image;
    p.fonts["F1"] = "Helvetica";
    w.add_page(p);
    return {"inline-declared-huge", w.bytes(), {"Before the image"}};
}

page_cost_document junk_content() {
    pdf_writer w;
    pdf_page p;
    // 64 << 20 is 67,108,864 bytes of 0xFF placed after the text line. The line comes first, so it
    // is drawn before the junk. Being all alike, those bytes deflate to a small file, while the
    // inflated stream is still 64 MiB.
    p.content = flate(line("Total 1234.50") + std::string(64 << 20, '\xff'));
    p.content_entries = "/Filter /FlateDecode";
    p.fonts["F1"] = "Helvetica";
    w.add_page(p);
    return {"junk-content", w.bytes(), {"Total 1234.50"}};
}

// Each page draws its own pictures, so none is decoded only once.
page_cost_document jpx_beside_inline(int pages) {
    pdf_writer w;
    page_cost_document d{"jpx-beside-inline", "", {}};
    const std::string full = "/BBox [0 0 612 792] /Resources << /XObject << /Im ";
    for (int n = 1; n <= pages; ++n) {
        // Each page gets five separate pictures, one for each route below, so no route can reuse
        // another's decoded image. Three pages give 15 codestreams.
        const int direct = add_picture(w), in_form = add_picture(w), in_cell = add_picture(w), in_mask = add_picture(w),
                  in_annot = add_picture(w);
        // The form, the pattern cell, the soft-mask group and the annotation appearance each have
        // their own /Resources naming their picture as /Im. Each draws it over the same 612 x 792
        // box.
        const int form = w.add_stream("/Type /XObject /Subtype /Form " + full + ref(in_form) + " >> >>", "q 612 0 0 792 0 0 cm /Im Do Q");
        const int cell = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /XStep 612 /YStep 792 " + full +
                                          ref(in_cell) + " >> >>",
                                      "q 612 0 0 792 0 0 cm /Im Do Q");
        const int group = w.add_stream("/Type /XObject /Subtype /Form /Group << /S /Transparency /CS /DeviceGray >> " + full + ref(in_mask) + " >> >>",
                                       "q 612 0 0 792 0 0 cm /Im Do Q");
        const int appearance = w.add_stream("/Type /XObject /Subtype /Form " + full + ref(in_annot) + " >> >>", "q 612 0 0 792 0 0 cm /Im Do Q");
        const int annot = w.add_object("<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /F 4 /AP << /N " + ref(appearance) + " >> >>");
        const std::string text = "Page " + std::to_string(n) + " of the mixed scans";
        pdf_page p;
        // Draws the text first. Then it draws the picture directly, the form, a full-page fill
        // with the pattern, a 10-point square under the soft mask, and last the declared-huge
        // inline image.
        p.content = line(text) + "q 612 0 0 792 0 0 cm /Im Do Q\n/Fm Do\nq /Pattern cs /P1 scn 0 0 612 792 re f Q\nq /SM gs 0 0 10 10 re f Q\n" +
                    huge_inline_image;
        p.fonts["F1"] = "Helvetica";
        p.extra_resources = "/XObject << /Im " + ref(direct) + " /Fm " + ref(form) + " >> /Pattern << /P1 " + ref(cell) +
                            " >> /ExtGState << /SM << /SMask << /S /Luminosity /G " + ref(group) + " >> >> >>";
        // The annotation reaches its picture only through its /AP normal appearance.
        p.extra_entries = "/Annots [" + ref(annot) + "]";
        w.add_page(p);
        d.texts.push_back(text);
    }
    d.pdf = w.bytes();
    return d;
}

}  // namespace

std::vector<page_cost_document> page_cost_documents() {
    // The order is fixed: twenty pages sharing one picture, then the inline-image page, the junk
    // page, and three mixed pages.
    return {jpx_pages(20), inline_declared_huge(), junk_content(), jpx_beside_inline(3)};
}

}  // namespace testsupport
