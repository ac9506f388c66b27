// The converter: one PDF document into one workbook.
//
// A process-wide singleton, created first by the main routine and destroyed
// last; it owns the PDF library's global parameters for its whole life.
//
// For the run it creates, in this order, the document, the ruling-line
// processor, the raster device and the text output device; it renders every
// selected page twice (150 dpi raster for the rules, 72 dpi text; a page
// that reads sideways twice more, turned upright), no image object of the
// page decoded (pdf_image_stand_ins.h), and tears everything down in reverse
// order, which writes the workbook.
//
// Failures of the run are reported here:
//   - tk_exception: through error_handler (levels 1 and 2 end the process
//     with -1);
//   - any other exception: its text on standard error, and `failed` is set
//     so that the process exits with -1;
//   - the workbook cannot be written: level 1 "Cannot write the destination
//     file.", before any page when its folder (or the file there) forbids
//     it; memory runs out while it is assembled: level 1 "Not enough memory
//     to build the workbook.".
// A run that fails after some pages writes their workbook first, but only
// where no file of the destination's name stands: an existing one is left
// byte for byte.
#pragma once

#include "page_range.h"
#include "pdf_globals.h"
#include "tk_converter.h"
#include "tk_singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class PDFDoc;
class pdf_raster_device;
class ExcelOutputDev;

// The level-1 message when the workbook file cannot be created or written.
extern const char *const shc_cannot_write_message;
// The level-1 message when memory runs out while the workbook is assembled.
extern const char *const shc_no_memory_message;

class sheetcraft_convertor : public tk_converter, public tk_singleton<sheetcraft_convertor> {
public:
    sheetcraft_convertor();
    ~sheetcraft_convertor() noexcept override;

    // Replaces the page list with the parsed text; raises the level-1
    // "Invalid page range". An empty text selects every page.
    void set_page_range(const std::string &text);

    // Converts `source` into `destination`. An empty source or destination is
    // an internal error (raised, not reported here).
    void convert() override;

    // Renders page `page` (1-based) in both passes and adds its worksheet.
    // A page whose text mostly reads sideways is rendered again, both passes
    // turned by the quarter that makes it read upright.
    // Virtual only so that tests can make a page fail.
    virtual void convert_page(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page);

    const xpdfrc_settings &settings() const { return globals.settings(); }

    std::string range_text;
    std::string password;
    bool graphics = true;        // table recognition; cleared by --no_graph
    int resolution = 150;        // dots per inch of the raster pass
    std::vector<page_span> pages;   // empty: every page
    uint32_t page_count = 0;     // pages the run walks (listed pages, or the document's)
    bool failed = false;         // a non-engine exception ended the run

private:
    void run_document();
    // The raster pass, then the text pass, with `rotate` degrees added to
    // the page's own rotation.
    void render_passes(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page, int rotate);

    pdf_globals globals;
};
