// The 150-dpi pass that captures a page's ruling lines: the ruling-line
// processor and the rule-capturing raster device, owned together for one
// document (the processor lives longer than the device).
#pragma once

#include <memory>

class PDFDoc;
class SplashOutputDev;
class pdf_uline_processor;

class raster_pass {
public:
    // Creates the processor (mode 1), then the raster device (RGB, white
    // paper, top-down) started on `doc`.
    raster_pass(PDFDoc &doc, bool vector_antialias);
    // Destroys the device, then the processor.
    ~raster_pass();
    raster_pass(const raster_pass &) = delete;
    raster_pass &operator=(const raster_pass &) = delete;

    SplashOutputDev &device() { return *raster; }

    // Renders `page` into `raster` at `dpi`, no more of it than the text
    // layer can use (the top-left square of its page-size cap): a huge page
    // then costs a bounded bitmap, and the rules inside that area are the same.
    static void display(SplashOutputDev &raster, PDFDoc &doc, int page, int dpi);

private:
    std::unique_ptr<pdf_uline_processor> processor;
    std::unique_ptr<SplashOutputDev> raster;
};
