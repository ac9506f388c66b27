/*
 * Forwards the library's text callbacks for a page to its text layer and turns each finished page
 * into one worksheet of the workbook. startPage sets pageStarted and writePage clears it, so
 * writePage can tell whether the library ever started the page. The saved flag is shared by save
 * and the destructor, so the workbook is dumped at most once. Images are not drawn; only inline
 * image data is read past so the content stream stays in step.
 */
#include "ExcelOutputDev.h"

#include "TextPage.h"
#include "TextPageTurn.h"
#include "pdf_image_data.h"
#include "pdf_ulin.h"
#include "xls_workbook.h"

#include <GfxState.h>

ExcelOutputDev::ExcelOutputDev(const std::string &fileNameA, bool keepTinyChars, bool recogniseTablesA)
    : recogniseTables(recogniseTablesA) {
    // Leaves workbook and text null and ok false; every callback tests text, so such a device
    // ignores all pages.
    if (fileNameA.empty()) return;
    fileName = fileNameA;
    workbook = std::make_unique<xls_workbook>();
    ok = true;
    text = std::make_unique<textlayer::TextPage>(keepTinyChars);
}

ExcelOutputDev::~ExcelOutputDev() noexcept {
    text.reset();
    if (workbook && !saved) {
        try {
            // False keeps any file already at the destination as it was.
            save(false);
        } catch (...) {
            // Reached while a failed run unwinds; its own report follows.
        }
    }
}

int ExcelOutputDev::save(bool replaceExisting) {
    if (!workbook || saved) return xls_workbook::written;
    // Set before dumping, so a dump that fails is not tried again by the destructor.
    saved = true;
    if (workbook->sheet_count() == 0) return xls_workbook::written;
    return workbook->dump(fileName, replaceExisting);
}

void ExcelOutputDev::startPage(int, GfxState *state, XRef *) {
    if (tk_singleton<pdf_uline_processor>::exists()) {
        pdf_uline_processor &lines = tk_singleton<pdf_uline_processor>::instance();
        // Tables are built from the ruling lines at the start of the page, before its words get
        // cell ids, and only in table mode.
        if (lines.mode_flag && recogniseTables) lines.tableBuilding();
    }
    if (text) text->startPage(state);
    pageStarted = true;
}

void ExcelOutputDev::updateFont(GfxState *state) {
    if (text) text->updateFont(state);
}

void ExcelOutputDev::beginString(GfxState *state, const GooString *) {
    if (text) text->beginWord(state, state->getCurX(), state->getCurY());
}

void ExcelOutputDev::endString(GfxState *) {
    if (text) text->endWord();
}

void ExcelOutputDev::beginActualText(GfxState *, const GooString *actualText) {
    if (text) text->beginActualText(actualText);
}

void ExcelOutputDev::endActualText(GfxState *) {
    if (text) text->endActualText();
}

void ExcelOutputDev::drawChar(GfxState *state, double x, double y, double dx, double dy, double, double,
                              CharCode code, int nBytes, const Unicode *u, int uLen) {
    if (text) text->addChar(state, x, y, dx, dy, code, nBytes, u, uLen);
}

int ExcelOutputDev::sidewaysTurn() const { return text ? textlayer::uprightTurn(*text) : 0; }

void ExcelOutputDev::drawImageMask(GfxState *, Object *, Stream *str, int width, int height, bool, bool, bool inlineImg) {
    // A mask has one component of one bit per pixel.
    if (inlineImg) pdf_skip_image_bytes(*str, width, height, 1, 1);
}

void ExcelOutputDev::drawImage(GfxState *, Object *, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool,
                               const int *, bool inlineImg) {
    // Sample size comes from the colour map's component count and bit depth.
    if (inlineImg) pdf_skip_image_bytes(*str, width, height, colorMap->getNumPixelComps(), colorMap->getBits());
}

void ExcelOutputDev::writePage() {
    if (!text) return;
    // A page the library could not load never started: it becomes an empty
    // sheet rather than a second copy of the previous page.
    if (!pageStarted) text->startPage(nullptr);
    pageStarted = false;
    text->coalesce();
    // The sheet gets the number of pages written before this one.
    text->dump(workbook.get(), pageCount);
    ++pageCount;
    tk_singleton<pdf_uline_processor>::instance().flush();
}
