// The output device of the 72-dpi text pass: it hands every character of a
// page to the text layer and, once the page is over, writes the page as the
// next worksheet of the document's workbook.
//
// One device per document (a process-wide singleton). Per page the converter
// lets the library render into it (startPage, then updateFont / beginString /
// drawChar / endString in content order) and then calls writePage. All text
// geometry is in points, y growing downwards from the top left of the page
// (upsideDown). Paths and links do not reach the text layer; the ruling
// lines come from the raster pass, and table recognition over them starts in
// startPage unless the device was made without it (the converter's
// --no_graph).
//
// Ownership: the device owns the workbook and the current page's text layer;
// the workbook grows by one worksheet per writePage and lives until the
// device goes. The destination path is kept whole (no length limit).
//
// Writing: save() writes the workbook and says how it went; a workbook
// without sheets writes no file and counts as saved. A device destroyed
// without save() (a failed run unwinding) writes what it has, silently, and
// only where no file of its name stands: an existing one is kept as it was.
#pragma once

#include "tk_singleton.h"

#include <OutputDev.h>

#include <memory>
#include <string>

class xls_workbook;
namespace textlayer {
class TextPage;
}

class ExcelOutputDev : public tk_singleton<ExcelOutputDev>, public OutputDev {
public:
    // An empty file name makes a device that is not ok and takes no pages.
    // recogniseTables: build tables from the ruling lines at each startPage.
    explicit ExcelOutputDev(const std::string &fileNameA, bool keepTinyChars = false, bool recogniseTables = true);
    ~ExcelOutputDev() noexcept override;

    virtual bool isOk() const { return ok; }
    // Coalesces the page's words, adds its worksheet "Page_<n>" (n counts
    // pages written), then empties the ruling-line processor's lists. A
    // missing processor is an internal error.
    virtual void writePage();
    // Writes the workbook to the destination once, replacing a file there
    // unless `replaceExisting` is false. Returns xls_workbook::written when
    // written, when there was no sheet to write or when it was saved before,
    // else the failure xls_workbook::dump gave (out_of_memory when it could
    // not be built in memory).
    int save(bool replaceExisting = true);

    // After a text pass: the rotation (90 or 270 degrees, added to the
    // page's own) under which the page's text reads upright, when most of it
    // reads sideways; 0 otherwise (see TextPageTurn.h).
    int sidewaysTurn() const;

    int getPageCount() const { return pageCount; }
    const std::string &getFileName() const { return fileName; }

    // --- OutputDev ---
    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    // Images, shadings and pattern fills reach the device and cost nothing:
    // no tiling-pattern cell is run (text inside one is not read, and a tiny
    // tile cannot make the pass interpret a cell millions of times), no
    // shading is cut into pieces, and an inline image's data is read past as
    // the library would skip it, without a call per byte (a declared
    // 100,000 x 100,000 image costs as much as its few real bytes).
    bool needNonText() override { return true; }
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int) override { return true; }
    bool tilingPatternFill(GfxState *, Gfx *, Catalog *, GfxTilingPattern *, const double *, int, int, int, int, double,
                           double) override {
        return true;
    }
    bool functionShadedFill(GfxState *, GfxFunctionShading *) override { return true; }
    bool axialShadedFill(GfxState *, GfxAxialShading *, double, double) override { return true; }
    bool radialShadedFill(GfxState *, GfxRadialShading *, double, double) override { return true; }
    bool gouraudTriangleShadedFill(GfxState *, GfxGouraudTriangleShading *) override { return true; }
    bool patchMeshShadedFill(GfxState *, GfxPatchMeshShading *) override { return true; }
    void startPage(int pageNum, GfxState *state, XRef *xref) override;
    void updateFont(GfxState *state) override;
    void stroke(GfxState *) override {}
    void fill(GfxState *) override {}
    void eoFill(GfxState *) override {}
    void beginString(GfxState *state, const GooString *s) override;
    void endString(GfxState *state) override;
    // A span's ActualText stands for the glyphs drawn inside it.
    void beginActualText(GfxState *state, const GooString *text) override;
    void endActualText(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode *u, int uLen) override;
    void processLink(AnnotLink *) override {}
    void drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override;
    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap,
                   bool interpolate, const int *maskColors, bool inlineImg) override;

private:
    std::string fileName;
    std::unique_ptr<xls_workbook> workbook;   // null without a file name
    std::unique_ptr<textlayer::TextPage> text;   // null without a file name
    bool ok = false;
    bool recogniseTables = true;
    int pageCount = 0;
    bool pageStarted = false;   // startPage seen since the last writePage
    bool saved = false;
};
