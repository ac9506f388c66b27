#include "raster_pass.h"

#include "TextPage.h"
#include "pdf_raster.h"
#include "pdf_ulin.h"

#include <PDFDoc.h>

#include <algorithm>
#include <cmath>

raster_pass::raster_pass(PDFDoc &doc, bool vector_antialias)
    : processor(std::make_unique<pdf_uline_processor>(1)) {
    SplashColor white = {255, 255, 255};
    raster = std::make_unique<pdf_raster_output_dev>(splashModeRGB8, 1, false, white, true);
    raster->setVectorAntialias(vector_antialias);
    raster->startDoc(&doc);
}

raster_pass::~raster_pass() {
    raster.reset();
    processor.reset();
}

void raster_pass::display(SplashOutputDev &raster, PDFDoc &doc, int page, int dpi) {
    const double scale = dpi / 72.0;
    double width = doc.getPageCropWidth(page), height = doc.getPageCropHeight(page);
    if (doc.getPageRotate(page) % 180 != 0) std::swap(width, height);
    const double cap = std::ceil(textlayer::TextPage::maxPageSize * scale);
    const double w = std::ceil(width * scale), h = std::ceil(height * scale);
    if (!(w > cap || h > cap)) {
        doc.displayPage(&raster, page, dpi, dpi, 0, false, true, false);
        return;
    }
    const int slice_w = static_cast<int>(std::min(w, cap)), slice_h = static_cast<int>(std::min(h, cap));
    doc.displayPageSlice(&raster, page, dpi, dpi, 0, false, true, false, 0, 0, slice_w, slice_h);
}
