/*
 * Owns the ruling-line processor and the raster device for one document, creating the processor
 * first and destroying it last.
 */
#include "raster_pass.h"

#include "pdf_raster_device.h"
#include "pdf_ulin.h"

raster_pass::raster_pass(PDFDoc &doc, bool vector_antialias)
    : processor(std::make_unique<pdf_uline_processor>(1)), raster(std::make_unique<pdf_raster_device>()) {
    raster->setVectorAntialias(vector_antialias);
    raster->startDoc(&doc);
}

raster_pass::~raster_pass() {
    raster.reset();
    processor.reset();
}
