/*
 * Builds a titled one-page PDF with the test writer and asks two readers other than the front end
 * about a file: Poppler for its title when the file is unencrypted, and the qpdf tool for whether
 * it is encrypted. The functions share no state.
 */
#include "pdf_fixtures.h"

#include "pdf_silent_error.h"
#include "pdf_writer.h"
#include "run_process.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <memory>

namespace frontendtest {

std::string titled_pdf(const std::string &title)
{
    testsupport::pdf_writer w;
    testsupport::pdf_page page;
    page.content = "BT /F1 12 Tf 72 700 Td (Hello) Tj ET";
    page.fonts["F1"] = "Helvetica";
    w.add_page(page);
    const int info = w.add_object("<< /Title " + testsupport::pdf_literal(title) + " >>");
    w.set_trailer_extra("/Info " + std::to_string(info) + " 0 R");
    return w.bytes();
}

std::optional<std::string> unencrypted_title(const std::string &path)
{
    pdf_silence_library();
    PDFDoc doc(std::make_unique<GooString>(path));
    if (!doc.isOk() || doc.isEncrypted()) return std::nullopt;
    const std::unique_ptr<GooString> title = doc.getDocInfoTitle();
    // An opened document without a title gives an empty string, not nothing.
    return title ? title->toStr() : std::string();
}

bool qpdf_sees_no_encryption(const std::string &path)
{
    const testsupport::process_result r = testsupport::run_process({"qpdf", "--show-encryption", path}, 60);
    // Exit 3 is qpdf's status for warnings, so it is accepted too.
    return (r.exit_code == 0 || r.exit_code == 3) && r.out.find("File is not encrypted") != std::string::npos;
}

}  // namespace frontendtest
