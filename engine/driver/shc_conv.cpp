#include "shc_conv.h"

#include "ExcelOutputDev.h"
#include "error_handler.h"
#include "pdf_image_stand_ins.h"
#include "pdf_open.h"
#include "pdf_password.h"
#include "pdf_raster_device.h"
#include "pdf_ulin.h"
#include "raster_pass.h"
#include "tk_console.h"
#include "tk_exception.h"
#include "tk_trace.h"
#include "xls_workbook.h"

#include <PDFDoc.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>

const char *const shc_cannot_write_message = "Cannot write the destination file.";
const char *const shc_no_memory_message = "Not enough memory to build the workbook.";

sheetcraft_convertor::sheetcraft_convertor() = default;

sheetcraft_convertor::~sheetcraft_convertor() noexcept = default;

void sheetcraft_convertor::set_page_range(const std::string &text) {
    range_text = text;
    pages = parse_page_range(text);
}

void sheetcraft_convertor::convert() {
    if (source.empty() || destination.empty()) throw tk_mail_assertion("shc_conv", 200);

    const std::time_t now = std::time(nullptr);
    std::tm t {};
    localtime_r(&now, &t);
    tk_trace(3, "Conversion started on %02d/%02d/%04d at %02d:%02d:%02d\n", t.tm_mday, t.tm_mon + 1,
             t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    tk_trace(3, "src=[%s]\ndest=[%s]", source.c_str(), destination.c_str());

    try {
        run_document();
    } catch (const tk_final_exception &) {
        return;
    } catch (const tk_exception &e) {
        error_handler::instance().handle(e);
    } catch (const std::exception &e) {
        tk_trace(3, "ERROR:\n%s", e.what());
        tk_error_line(e.what());
        failed = true;
    } catch (...) {
        tk_error_line("Unknown exception");
        failed = true;
    }
}

void sheetcraft_convertor::run_document() {
    // Known before any page: the workbook could not be written at the end.
    if (!xls_workbook::can_write(destination)) throw tk_exception(shc_cannot_write_message, tk_exception::level_fatal);
    // The document keeps no reference to the password, which is not needed
    // once it is open; an empty password and none open the same documents.
    std::optional<std::string> typed(password);
    std::unique_ptr<PDFDoc> doc = pdf_open_document(source, typed, typed);
    pdf_password_forget(*typed);
    pdf_password_forget(password);
    // Only if the file vanished after the main routine's check.
    if (!doc->isOk()) throw tk_exception(pdf_cannot_read_message, tk_exception::level_fatal);

    const int document_pages = doc->getNumPages();
    const uint32_t document_count = document_pages > 0 ? static_cast<uint32_t>(document_pages) : 0;
    page_count = document_count;
    if (!pages.empty()) {
        uint64_t listed = 0;
        for (const page_span &s : pages) listed += uint64_t(s.last) - s.first + 1;
        page_count = static_cast<uint32_t>(std::min<uint64_t>(listed, UINT32_MAX));
    }

    // Declared in creation order so that unwinding destroys them in reverse:
    // the output device first (writing the pages done so far), then the
    // raster device, the ruling-line processor and the document.
    pdf_image_stand_ins images(*doc);
    raster_pass raster(*doc, settings().vector_antialias);
    auto output = std::make_unique<ExcelOutputDev>(destination, settings().keep_tiny_chars, graphics);

    const std::vector<page_span> every_page = {{1, document_count}};
    walk_pages(pages.empty() ? every_page : pages, document_count, [&](uint32_t p) {
        // No pass needs an image's picture.
        images.cover_page(static_cast<int>(p));
        convert_page(*output, raster.device(), *doc, static_cast<int>(p));
    });

    const int saved = output->save();
    output.reset();
    if (saved == xls_workbook::out_of_memory) throw tk_exception(shc_no_memory_message, tk_exception::level_fatal);
    if (saved != xls_workbook::written) throw tk_exception(shc_cannot_write_message, tk_exception::level_fatal);
}

void sheetcraft_convertor::convert_page(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc,
                                        int page) {
    tk_trace(1, "sheetcraft_convertor::convert_page(%d)", page);
    render_passes(output, raster, doc, page, 0);
    // A page that reads sideways is laid out as a reader would turn it, its
    // rules captured again in the same frame as its text.
    if (const int turn = output.sidewaysTurn()) {
        tk_singleton<pdf_uline_processor>::instance().flush();
        render_passes(output, raster, doc, page, turn);
    }
    tk_trace(2, "Right after processing page #%d", page);
    tk_singleton<ExcelOutputDev>::instance().writePage();
}

void sheetcraft_convertor::render_passes(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page,
                                         int rotate) {
    // Without table recognition nothing reads the rules.
    if (graphics) raster.render_page(doc, page, resolution, rotate);
    doc.displayPage(&output, page, 72, 72, rotate, false, true, true);
}
