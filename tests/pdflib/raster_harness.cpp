/*
 * Renders one page into a raster device while a ruling-line store, made first, records what the
 * pass captures; the document and device live in an inner scope, so only the store outlives them.
 * The finished bitmap becomes a top-down grid of non-white pixels, then the store's rules,
 * optional tables and flag are copied out.
 */
#include "raster_harness.h"

#include "pdf_raster_device.h"
#include "pdf_writer.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashBitmap.h>
#include <Stream.h>

#include <algorithm>
#include <memory>

namespace rastertest {

// Clamps the rectangle to the raster; with width 0, painted() scans columns 0..-1 and returns
// false.
bool capture::painted(int x0, int y0, int x1, int y1) const {
    for (int y = std::max(0, y0); y <= y1 && y < height; ++y)
        for (int x = std::max(0, x0); x <= x1 && x < width; ++x)
            if (ink[static_cast<std::size_t>(y) * width + x]) return true;
    return false;
}

capture render(const std::string &pdf, int page, const options &opt) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    capture out;
    pdf_uline_processor store(opt.mode);
    {
        // The document reads the bytes in place; they outlive it.
        PDFDoc doc(new MemStream(pdf.data(), 0, static_cast<Goffset>(pdf.size()), Object(objNull)));
        pdf_raster_device raster;
        raster.setVectorAntialias(opt.vector_antialias);
        if (doc.isOk()) {
            raster.startDoc(&doc);
            raster.render_page(doc, page);
        }
        // With no bitmap, width, height and ink stay empty.
        if (SplashBitmap *bitmap = raster.getBitmap()) {
            out.width = bitmap->getWidth();
            out.height = bitmap->getHeight();
            out.ink.resize(static_cast<std::size_t>(out.width) * out.height);
            // Whatever the raster's depth, paper reads back as white.
            SplashColor pixel;
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    bitmap->getPixel(x, y, pixel);
                    // Mono modes compare one channel; the others need the first three at 255.
                    const bool white = bitmap->getMode() == splashModeMono1 || bitmap->getMode() == splashModeMono8
                                           ? pixel[0] == 255
                                           : pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
                    out.ink[static_cast<std::size_t>(y) * out.width + x] = !white;
                }
        }
    }
    // Runs after the inner scope, so tables are built with the document and device gone.
    if (opt.build_tables) store.tableBuilding();
    out.rules = store.lines();
    out.tables = store.tables();
    out.capture_flag = store.capture_flag;
    return out;
}

std::string pixel_page(const std::string &content) {
    return testsupport::single_page_pdf("0.48 0 0 0.48 0 0 cm\n" + content);
}

}  // namespace rastertest
