// Test device: runs the 72-dpi text pass of a real PDF page into a
// textlayer::TextPage, forwarding the library's calls the way the engine's
// output device does. Test code only.
#pragma once

#include "TextPage.h"

#include <OutputDev.h>

#include <string>

namespace texttest {

// Creates the library's global parameters once per process (quiet, Latin1).
void ensureGlobalParams();

// Forwards one page's text pass to a TextPage it does not own.
class TextPassDevice : public OutputDev {
public:
    explicit TextPassDevice(textlayer::TextPage &text) : text(text) {}

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }

    void startPage(int pageNum, GfxState *state, XRef *xref) override;
    void updateFont(GfxState *state) override;
    void beginString(GfxState *state, const GooString *s) override;
    void endString(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode *u, int uLen) override;
    void beginActualText(GfxState *state, const GooString *actualText) override;
    void endActualText(GfxState *state) override;

private:
    textlayer::TextPage &text;
};

// Runs the text pass of page `page` (1-based) of the PDF file at `path` into
// `text` (startPage included; coalesce is left to the caller). Returns false
// when the file does not open or has no such page.
bool runTextPass(const std::string &path, int page, textlayer::TextPage &text);

// The same for PDF bytes (written to a temporary file first).
bool runTextPassOnBytes(const std::string &pdf, int page, textlayer::TextPage &text);

}  // namespace texttest
