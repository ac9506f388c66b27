// Image objects a page can draw are swapped for stand-ins before it is
// rendered, wherever the page reaches them, and the library then takes them
// to a device just as it took the images themselves: the same calls, with
// the same sizes, but over streams that hold no data to decode.
#include "jpx_codestream.h"
#include "pdf_image_stand_ins.h"
#include "pdf_writer.h"
#include "run_process.h"

#include <GfxState.h>
#include <GlobalParams.h>
#include <OutputDev.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <XRef.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// An indirect reference to generation 0 of an object: ref(12) gives "12 0 R".
std::string ref(int object) { return std::to_string(object) + " 0 R"; }

// A square JPEG 2000 image dictionary with no ColorSpace or BitsPerComponent entry; jpx_image(16)
// declares 16 by 16.
std::string jpx_image(int side) {
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " + std::to_string(side) + " /Filter /JPXDecode";
}

// A page that reaches a JPEG 2000 image in each way it can, and images and
// masks of the other kinds; one more image only page 2 draws.
struct reaching_document {
    std::string pdf;
    std::map<std::string, int> images;   // how the page reaches it -> object
    // Stays 0 until make_document adds page 2's image.
    int other_page_image = 0;
};

reaching_document make_document() {
    reaching_document d;
    pdf_writer w;
    // Adds a JPEG 2000 image of the given side with a three-component codestream, and records it
    // under the way it is reached; a way used twice would keep only the later object.
    const auto jpx = [&](const char *way, int side) {
        const int object = w.add_stream(jpx_image(side), jpx_codestream(side, side, 3));
        d.images[way] = object;
        return object;
    };
    // Each form draws its /Im over 100 by 100 units. The extra text goes before /Resources, so it
    // must end with a space, as the group's dictionary does.
    const auto form = [&](const std::string &resources, const std::string &extra = "") {
        return w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + extra + "/Resources << " + resources + " >>",
                            "q 100 0 0 100 0 0 cm /Im Do Q");
    };
    const int direct = jpx("page", 16);
    // The outer form draws only the inner one, so the 17-pixel image is reached two forms deep.
    const int inner = form("/XObject << /Im " + ref(jpx("form in a form", 17)) + " >>");
    const int outer = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /In " + ref(inner) + " >> >>",
                                   "/In Do");
    // A tiling-pattern cell that draws the 18-pixel image; the page fills with it through /P1.
    const int cell = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 612 792] /XStep 612 /YStep 792 "
                                  "/Resources << /XObject << /Im " +
                                      ref(jpx("tiling pattern", 18)) + " >> >>",
                                  "q 100 0 0 100 0 0 cm /Im Do Q");
    // A transparency group used as the luminosity soft mask of graphics state /SM, so the 19-pixel
    // image is reached only while that mask is built.
    const int group = form("/XObject << /Im " + ref(jpx("soft mask", 19)) + " >>", "/Group << /S /Transparency /CS /DeviceGray >> ");
    const int normal = form("/XObject << /Im " + ref(jpx("annotation", 20)) + " >>");
    const int on = form("/XObject << /Im " + ref(jpx("annotation state", 21)) + " >>");
    // The down appearance is the square's /D and the box's /Off state. Neither is the one shown,
    // yet the map still expects it covered.
    const int down = form("/XObject << /Im " + ref(jpx("annotation down", 22)) + " >>");
    const int square = w.add_object("<< /Type /Annot /Subtype /Square /Rect [0 0 612 792] /F 4 /AP << /N " + ref(normal) + " /D " + ref(down) + " >> >>");
    const int box = w.add_object("<< /Type /Annot /Subtype /Widget /FT /Btn /Rect [0 0 20 20] /F 4 /AS /On /AP << /N << /On " + ref(on) +
                                 " /Off " + ref(down) + " >> >> >>");

    // Images of other kinds, each with the way it is drawn.
    const int gray = w.add_stream("/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(8, '\x80'));
    // A one-bit stencil mask 8 pixels wide needs 1 byte a row, 2 bytes in all; Decode [1 0] makes
    // the device see it inverted.
    const int mask = w.add_stream("/Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true /Decode [1 0]", std::string(2, '\xF0'));
    const int soft = w.add_stream("/Type /XObject /Subtype /Image /Width 3 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string(9, '\x40'));
    // 3 by 3 RGB at 8 bits is 27 bytes, softened by the 9-byte grey image above.
    const int softened = w.add_stream("/Type /XObject /Subtype /Image /Width 3 /Height 3 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask " + ref(soft),
                                      std::string(27, '\x20'));
    // The stencil mask serves again as this image's /Mask, so it is reached both by name and
    // through another image.
    const int masked = w.add_stream("/Type /XObject /Subtype /Image /Width 8 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask " + ref(mask),
                                    std::string(16, '\x60'));
    d.images["grey"] = gray;
    d.images["stencil mask"] = mask;
    d.images["soft-masked"] = softened;
    d.images["masked"] = masked;
    // A pattern with no image, used as the fill colour when the stencil mask is drawn a second
    // time under /P2.
    const int tiles = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                                   "0 0 5 5 re f");

    pdf_page p;
    // The page draws the direct image and the other kinds, then the forms, the pattern fill, the
    // soft mask and the mask under a pattern. Last comes an inline 8 by 2 image mask, which has no
    // object to cover.
    p.content = "q 100 0 0 100 0 0 cm /Im Do /Gr Do /Mk Do /Sm Do /Ms Do Q /Fm Do q /Pattern cs /P1 scn 0 0 612 792 re f Q "
                "q /SM gs 0 0 10 10 re f Q q /Pattern cs /P2 scn 100 0 0 100 0 0 cm /Mk Do Q "
                "q 8 0 0 2 0 0 cm BI /W 8 /H 2 /IM true ID \xF0\xF0 EI Q";
    p.extra_resources = "/XObject << /Im " + ref(direct) + " /Fm " + ref(outer) + " /Gr " + ref(gray) + " /Mk " + ref(mask) + " /Sm " +
                        ref(softened) + " /Ms " + ref(masked) + " >> /Pattern << /P1 " + ref(cell) + " /P2 " + ref(tiles) +
                        " >> /ExtGState << /SM << /SMask << /S /Luminosity /G " + ref(group) + " >> >> >>";
    p.extra_entries = "/Annots [" + ref(square) + " " + ref(box) + "]";
    w.add_page(p);

    // Page 2's image has a one-component codestream and is reached by no other page.
    d.other_page_image = w.add_stream(jpx_image(23), jpx_codestream(23, 23, 1));
    pdf_page other;
    other.content = "/Im Do";
    other.extra_resources = "/XObject << /Im " + ref(d.other_page_image) + " >>";
    w.add_page(other);
    d.pdf = w.bytes();
    return d;
}

// Logs the image calls a device gets, and whether the image's stream
// reaching it could be decoded.
class image_log_device : public OutputDev {
public:
    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    // Images of tiling-pattern cells are drawn too.
    bool useTilingPatternFill() override { return false; }

    void drawImageMask(GfxState *, Object *, Stream *str, int width, int height, bool invert, bool, bool inlineImg) override {
        log("mask", str, width, height, inlineImg, invert);
    }
    void setSoftMaskFromImageMask(GfxState *, Object *, Stream *str, int width, int height, bool invert, bool inlineImg, double *) override {
        log("pattern mask", str, width, height, inlineImg, invert);
    }
    void drawImage(GfxState *, Object *, Stream *str, int width, int height, GfxImageColorMap *, bool, const int *, bool inlineImg) override {
        log("image", str, width, height, inlineImg, false);
    }
    void drawMaskedImage(GfxState *, Object *, Stream *str, int width, int height, GfxImageColorMap *, bool, Stream *, int maskWidth, int maskHeight, bool,
                         bool) override {
        log("masked " + std::to_string(maskWidth) + "x" + std::to_string(maskHeight), str, width, height, false, false);
    }
    void drawSoftMaskedImage(GfxState *, Object *, Stream *str, int width, int height, GfxImageColorMap *, bool, Stream *, int maskWidth, int maskHeight,
                             GfxImageColorMap *, bool) override {
        log("soft-masked " + std::to_string(maskWidth) + "x" + std::to_string(maskHeight), str, width, height, false, false);
    }

    std::vector<std::string> calls;
    int decodable_objects = 0;   // image objects that reached it as themselves
    int stand_ins = 0;

private:
    // Each call is logged as its kind, width x height and flags, for example "mask 8x2 inline
    // inverted". Inline images have no object, so only the other calls are counted.
    void log(const std::string &what, Stream *str, int width, int height, bool inlineImg, bool invert) {
        calls.push_back(what + " " + std::to_string(width) + "x" + std::to_string(height) + (inlineImg ? " inline" : "") + (invert ? " inverted" : ""));
        if (inlineImg) return;
        if (pdf_image_stand_ins::is_stand_in(str))
            ++stand_ins;
        else
            ++decodable_objects;
    }
};

class ImageStandIns : public testing::Test {
protected:
    // Set up once for the suite: the library's global parameters, with its error messages turned
    // off.
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
        globalParams->setErrQuiet(true);
    }
    void SetUp() override {
        // Each test gets a fresh file and document, since covering a page changes what later
        // fetches from the document return.
        document = make_document();
        write_file(dir.file("in.pdf"), document.pdf);
        doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(dir.file("in.pdf")));
        ASSERT_TRUE(doc->isOk());
    }
    bool stood_in(int object) {
        // Fetches generation 0 of the object from the document's cross-reference table, as it
        // stands after any covering.
        const Object o = doc->getXRef()->fetch(object, 0);
        return o.isStream() && pdf_image_stand_ins::is_stand_in(o.getStream());
    }
    std::vector<std::string> render_page_one(image_log_device &device) {
        // Renders page 1 at 72 dpi both ways, with no rotation, cropped and not for printing. The
        // calls accumulate in the device, so each render needs a new one.
        doc->displayPage(&device, 1, 72, 72, 0, false, true, false);
        return device.calls;
    }

    temp_dir dir;
    reaching_document document;
    std::unique_ptr<PDFDoc> doc;
};

TEST_F(ImageStandIns, StandInForEveryImageThePageReachesAndNoOther) {
    // A second document over the same file that is never covered, giving each image's original
    // dictionary.
    PDFDoc untouched(std::make_unique<GooString>(dir.file("in.pdf")));
    pdf_image_stand_ins images(*doc);
    images.cover_page(1);
    for (const auto &[way, object] : document.images) {
        EXPECT_TRUE(stood_in(object)) << way;
        const Object stand_in = doc->getXRef()->fetch(object, 0), image = untouched.getXRef()->fetch(object, 0);
        ASSERT_TRUE(stand_in.isStream() && image.isStream()) << way;
        for (const char *key : {"Width", "Height", "ImageMask", "Filter", "ColorSpace", "SMask", "Mask"})
            EXPECT_TRUE(stand_in.streamGetDict()->lookupNF(key).isNull() == image.streamGetDict()->lookupNF(key).isNull() &&
                        (!image.streamGetDict()->lookupNF(key).isInt() ||
                         stand_in.streamGetDict()->lookupNF(key).getInt() == image.streamGetDict()->lookupNF(key).getInt()))
                << way << ": /" << key << " is not the image's";
    }
    // Covering page 1 leaves the image that only page 2 draws as it was, until page 2 is covered.
    EXPECT_FALSE(stood_in(document.other_page_image));
    images.cover_page(2);
    EXPECT_TRUE(stood_in(document.other_page_image));
    images.cover_page(3);   // no such page: nothing happens
}

TEST_F(ImageStandIns, TheDevicesGetTheSameCallsOverStreamsWithNothingToDecode) {
    image_log_device before;
    // Before covering, every non-inline image reaches the device as itself.
    const std::vector<std::string> images_themselves = render_page_one(before);
    EXPECT_EQ(before.stand_ins, 0);
    EXPECT_GT(before.decodable_objects, 0);

    pdf_image_stand_ins images(*doc);
    images.cover_page(1);
    image_log_device after;
    // The same calls, in the same order, with the same sizes and flags.
    EXPECT_EQ(render_page_one(after), images_themselves);
    EXPECT_EQ(after.decodable_objects, 0);
    EXPECT_EQ(after.stand_ins, before.decodable_objects);
}

}  // namespace
