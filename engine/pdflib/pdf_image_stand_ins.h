// Image XObjects are never decoded: before a page is rendered, every image
// object its drawing can reach is swapped, in the document's cross-reference
// table and for the document's life, for a stand-in: the same dictionary
// over no data.
//
// Neither pass draws an image XObject, yet the library's image operator asks
// the image's stream for its parameters before any device sees the image,
// and a JPEG 2000 stream decodes its whole picture to answer, again on every
// drawing in every pass. A stand-in answers as that decoder does (8 bits a
// component), so the library takes the same road to the devices with the
// same dictionary: what the devices are called with, and the rules and text
// of the page, stay the same. Inline images belong to their content streams
// and are read past by the devices (pdf_image_data.h).
//
// Reached, to any depth: the page's resources (inherited ones included),
// the resources of every form XObject, tiling pattern and soft-mask group
// they name, and those of the page's annotation appearances. Type 3 glyph
// procedures are left out: neither pass runs them.
//
// One object per document, which must outlive it; it remembers the objects
// it has looked at, so each is fetched once per run. Never fails: an object
// that cannot be read is left as it is.
#pragma once

#include <Object.h>

#include <unordered_set>
#include <vector>

class PDFDoc;
class XRef;

class pdf_image_stand_ins {
public:
    explicit pdf_image_stand_ins(PDFDoc &doc);
    pdf_image_stand_ins(const pdf_image_stand_ins &) = delete;
    pdf_image_stand_ins &operator=(const pdf_image_stand_ins &) = delete;

    // Puts stand-ins in place of the image objects that page `page`
    // (1-based) can draw; nothing for a page the document lacks.
    void cover_page(int page);

    // Whether `stream` is one of the stand-ins.
    static bool is_stand_in(Stream *stream);

private:
    enum class reach { resources, xobject, pattern, form };
    struct pending {
        reach kind;
        Object object;   // as found: a reference or the object itself
    };

    // True once for each reference; always for a direct object.
    bool first_look(const Object &found);
    void follow(const pending &item, std::vector<pending> &todo);
    void follow_resources(const Object &resources, std::vector<pending> &todo);
    void stand_in_for(Ref ref, Stream *image);

    PDFDoc &doc_;
    XRef *xref_;
    std::unordered_set<Ref> seen_;
};
