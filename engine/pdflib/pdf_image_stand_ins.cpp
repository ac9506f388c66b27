#include "pdf_image_stand_ins.h"

#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>

namespace {

const char no_data[1] = {0};

// An image's dictionary over no data.
class image_stand_in : public MemStream {
public:
    image_stand_in(Object &&dict, bool jpeg2000) : MemStream(no_data, 0, 0, std::move(dict)), jpeg2000_(jpeg2000) {}

    // The image operator asks this first; a JPEG 2000 decoder answers
    // 8 bits (and grey when it cannot tell), every other stream nothing.
    void getImageParams(int *bitsPerComponent, StreamColorSpaceMode *csMode) override {
        if (!jpeg2000_) return;
        *bitsPerComponent = 8;
        *csMode = streamCSDeviceGray;
    }

private:
    bool jpeg2000_;
};

// The appearance streams of one annotation: its normal, rollover and down
// appearances, each a stream or a dictionary of streams by state.
const char *const appearance_kinds[] = {"N", "R", "D"};

}  // namespace

pdf_image_stand_ins::pdf_image_stand_ins(PDFDoc &doc) : doc_(doc), xref_(doc.getXRef()) {}

bool pdf_image_stand_ins::is_stand_in(Stream *stream) { return dynamic_cast<image_stand_in *>(stream) != nullptr; }

bool pdf_image_stand_ins::first_look(const Object &found) {
    if (!found.isRef()) return true;
    return seen_.insert(found.getRef()).second;
}

void pdf_image_stand_ins::cover_page(int page) {
    Page *p = page >= 1 && page <= doc_.getNumPages() ? doc_.getPage(page) : nullptr;
    if (!p) return;
    std::vector<pending> todo;
    todo.push_back({reach::resources, p->getResourceDictObject()->copy()});
    const Object annots = p->getAnnotsObject();
    if (annots.isArray()) {
        for (int i = 0; i < annots.arrayGetLength(); ++i) {
            const Object annot = annots.arrayGet(i);
            if (!annot.isDict()) continue;
            const Object appearances = annot.dictLookup("AP");
            if (!appearances.isDict()) continue;
            for (const char *kind : appearance_kinds) {
                const Object &found = appearances.dictLookupNF(kind);
                const Object appearance = found.fetch(xref_);
                if (appearance.isStream()) {
                    todo.push_back({reach::form, found.copy()});
                } else if (appearance.isDict()) {
                    for (int s = 0; s < appearance.dictGetLength(); ++s)
                        todo.push_back({reach::form, appearance.dictGetValNF(s).copy()});
                }
            }
        }
    }
    // A list rather than recursion: forms may nest without end.
    while (!todo.empty()) {
        const pending item = std::move(todo.back());
        todo.pop_back();
        follow(item, todo);
    }
}

void pdf_image_stand_ins::follow(const pending &item, std::vector<pending> &todo) {
    if (!first_look(item.object)) return;
    const Object object = item.object.fetch(xref_);
    if (item.kind == reach::resources) {
        follow_resources(object, todo);
        return;
    }
    if (!object.isStream() || is_stand_in(object.getStream())) return;
    Dict *dict = object.streamGetDict();
    if (item.kind == reach::xobject) {
        const Object subtype = dict->lookup("Subtype");
        if (subtype.isName("Image")) {
            if (item.object.isRef()) stand_in_for(item.object.getRef(), object.getStream());
            return;
        }
        if (!subtype.isName("Form")) return;
    }
    // A form, a tiling pattern's cell or a soft mask's group: what it draws
    // comes from its own resources (or its caller's, followed already).
    todo.push_back({reach::resources, dict->lookupNF("Resources").copy()});
}

void pdf_image_stand_ins::follow_resources(const Object &resources, std::vector<pending> &todo) {
    if (!resources.isDict()) return;
    // Each entry of a resource category (a dictionary, perhaps by
    // reference, looked at once), followed as `kind`.
    const auto each_entry = [&](const char *category, reach kind) {
        const Object &found = resources.dictLookupNF(category);
        if (!first_look(found)) return;
        const Object entries = found.fetch(xref_);
        if (!entries.isDict()) return;
        for (int i = 0; i < entries.dictGetLength(); ++i) todo.push_back({kind, entries.dictGetValNF(i).copy()});
    };
    each_entry("XObject", reach::xobject);
    each_entry("Pattern", reach::pattern);
    // A graphics state's soft mask draws its group.
    const Object &found = resources.dictLookupNF("ExtGState");
    if (!first_look(found)) return;
    const Object states = found.fetch(xref_);
    if (!states.isDict()) return;
    for (int i = 0; i < states.dictGetLength(); ++i) {
        const Object &state_found = states.dictGetValNF(i);
        if (!first_look(state_found)) continue;
        const Object state = state_found.fetch(xref_);
        if (!state.isDict()) continue;
        const Object mask = state.dictLookup("SMask");
        if (mask.isDict()) todo.push_back({reach::form, mask.dictLookupNF("G").copy()});
    }
}

void pdf_image_stand_ins::stand_in_for(Ref ref, Stream *image) {
    const bool jpeg2000 = image->getKind() == strJPX;
    Stream *stream = new image_stand_in(image->getDictObject()->copy(), jpeg2000);
    const Object stand_in(stream);
    xref_->setModifiedObject(&stand_in, ref);
}
