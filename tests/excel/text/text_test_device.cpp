/*
 * Drives the PDF library's page rendering through an output device that passes its text callbacks
 * straight to a textlayer::TextPage: page start, font changes, the start and end of each string,
 * each drawn character and actual-text spans. runTextPass first sets up the global parameters,
 * then opens the document and checks the page number. It then renders that single page at 72 dpi.
 * runTextPassOnBytes writes the bytes to a fresh temporary file, runs the same pass on it and
 * deletes the file afterwards.
 */
#include "text_test_device.h"

#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace texttest {

void ensureGlobalParams() {
    // Once the global parameters exist they are kept, so later calls return here and change
    // nothing.
    if (globalParams) return;
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(true);
    globalParams->setTextEncoding("Latin1");
}

void TextPassDevice::startPage(int, GfxState *state, XRef *) { text.startPage(state); }

void TextPassDevice::updateFont(GfxState *state) { text.updateFont(state); }

void TextPassDevice::beginString(GfxState *state, const GooString *) {
    // The word starts at the state's current text position, before any character of the string is
    // drawn.
    text.beginWord(state, state->getCurX(), state->getCurY());
}

void TextPassDevice::endString(GfxState *) { text.endWord(); }

void TextPassDevice::drawChar(GfxState *state, double x, double y, double dx, double dy, double,
                              double, CharCode code, int nBytes, const Unicode *u, int uLen) {
    text.addChar(state, x, y, dx, dy, code, nBytes, u, uLen);
}

void TextPassDevice::beginActualText(GfxState *, const GooString *actualText) { text.beginActualText(actualText); }

void TextPassDevice::endActualText(GfxState *) { text.endActualText(); }

bool runTextPass(const std::string &path, int page, textlayer::TextPage &text) {
    ensureGlobalParams();
    PDFDoc doc(std::make_unique<GooString>(path));
    if (!doc.isOk() || page < 1 || page > doc.getNumPages()) return false;
    TextPassDevice dev(text);
    // 72 dpi in both directions and no extra rotation, matching the Driver in the word tests.
    doc.displayPage(&dev, page, 72, 72, 0, false, true, true);
    return true;
}

bool runTextPassOnBytes(const std::string &pdf, int page, textlayer::TextPage &text) {
    char name[] = "/tmp/text_pass_XXXXXX";
    // mkstemp creates the file under a unique name; the descriptor is closed because the file is
    // written again through an ofstream.
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    close(fd);
    {
        // The stream closes at the end of this scope, so every byte is written before the library
        // opens the file.
        std::ofstream out(name, std::ios::binary);
        out << pdf;
    }
    const bool ok = runTextPass(name, page, text);
    // The temporary file is removed whatever the pass returned.
    std::remove(name);
    return ok;
}

}  // namespace texttest
