// The 150-dpi pass that captures a page's ruling lines: the ruling-line
// processor and the rule-capturing raster device, owned together for one
// document (the processor outlives the device).
#pragma once

#include <memory>

class PDFDoc;
class pdf_raster_device;
class pdf_uline_processor;

class raster_pass {
public:
    // Creates the processor (mode 1), then the raster device started on `doc`.
    // vector_antialias off means thin boxes are never taken as rules.
    raster_pass(PDFDoc &doc, bool vector_antialias);
    // Destroys the device, then the processor.
    ~raster_pass();
    raster_pass(const raster_pass &) = delete;
    raster_pass &operator=(const raster_pass &) = delete;

    pdf_raster_device &device() { return *raster; }

private:
    std::unique_ptr<pdf_uline_processor> processor;
    std::unique_ptr<pdf_raster_device> raster;
};
