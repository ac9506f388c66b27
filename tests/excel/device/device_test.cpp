// The text output device alone: its life without a file name, the singleton
// checks it relies on, and what it writes for pages that never started.
#include "ExcelOutputDev.h"
#include "pdf_ulin.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "tk_exception.h"
#include "workbook_oracle.h"
#include "xls_workbook.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace testsupport;

class ExcelOutputDevTest : public testing::Test {
protected:
    void SetUp() override {
        globalParams = std::make_unique<GlobalParams>();
        globalParams->setTextEncoding("Latin1");
    }
    void TearDown() override { globalParams.reset(); }
    temp_dir dir;
};

void expect_assertion_59(const std::function<void()> &f) {
    try {
        f();
        ADD_FAILURE() << "no internal error";
    } catch (const tk_exception &e) {
        EXPECT_EQ(e.level, 2);
        EXPECT_EQ(e.message, tk_make_assertion_text("tk_singl", 59));
    }
}

TEST_F(ExcelOutputDevTest, WithoutFileNameIsNotOkAndWritesNothing) {
    ExcelOutputDev device("");
    EXPECT_FALSE(device.isOk());
    device.writePage();
    EXPECT_EQ(device.save(), xls_workbook::written);
    EXPECT_EQ(device.getPageCount(), 0);
}

TEST_F(ExcelOutputDevTest, SecondDeviceIsAnInternalError) {
    ExcelOutputDev first(dir.file("a.xls"));
    EXPECT_THROW(ExcelOutputDev second(dir.file("b.xls")), tk_mail_assertion);
    EXPECT_EQ(&tk_singleton<ExcelOutputDev>::instance(), &first);
}

TEST_F(ExcelOutputDevTest, WritePageNeedsTheRulingLineProcessor) {
    ExcelOutputDev device(dir.file("a.xls"));
    expect_assertion_59([&] { device.writePage(); });
}

// A page starts by building tables from the rules the raster pass held,
// unless the device was made without table recognition.
TEST_F(ExcelOutputDevTest, StartPageBuildsTablesOnlyWhenMadeToRecogniseThem) {
    for (const bool recognise : {true, false}) {
        pdf_uline_processor lines(1);
        for (double y : {100.0, 200.0, 300.0}) lines.set_line(100, 500, y, y, 0, 0, 0);
        for (double x : {100.0, 300.0, 500.0}) lines.set_line(x, x, 100, 300, 0, 0, 0);
        ExcelOutputDev device(dir.file("a.xls"), false, recognise);
        device.startPage(1, nullptr, nullptr);
        EXPECT_EQ(lines.table_count(), recognise ? 1u : 0u) << "recognise " << recognise;
    }
}

TEST_F(ExcelOutputDevTest, NoSheetMeansNoFileAndNoFailure) {
    ExcelOutputDev device(dir.file("a.xls"));
    EXPECT_EQ(device.save(), xls_workbook::written);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.xls")));
}

// A page the library could not load gives an empty sheet, not a repeat of the
// page before; the device writes on destruction when nobody saved.
TEST_F(ExcelOutputDevTest, UnstartedPagesBecomeEmptySheetsWrittenOnDestruction) {
    {
        pdf_uline_processor lines(1);
        ExcelOutputDev device(dir.file("a.xls"));
        device.writePage();
        device.writePage();
        EXPECT_EQ(device.getPageCount(), 2);
    }
    const oracle_result book = read_workbook(dir.file("a.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    ASSERT_EQ(book.book["sheets"].size(), 2u);
    EXPECT_EQ(book.book["sheets"][0]["name"], "Page_1");
    EXPECT_EQ(book.book["sheets"][1]["name"], "Page_2");
    EXPECT_TRUE(book.book["sheets"][1]["cells"].empty());
}

// Without a text-encoding map a page writes no sheet but still counts, so the
// next sheet's number skips one.
TEST_F(ExcelOutputDevTest, PageWithoutEncodingMapIsCountedWithoutASheet) {
    {
        pdf_uline_processor lines(1);
        ExcelOutputDev device(dir.file("a.xls"));
        globalParams->setTextEncoding("NoSuchEncoding");
        device.writePage();
        globalParams->setTextEncoding("Latin1");
        device.writePage();
        EXPECT_EQ(device.getPageCount(), 2);
        EXPECT_EQ(device.save(), xls_workbook::written);
    }
    const oracle_result book = read_workbook(dir.file("a.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    ASSERT_EQ(book.book["sheets"].size(), 1u);
    EXPECT_EQ(book.book["sheets"][0]["name"], "Page_2");
}

// The library's ActualText calls reach the text layer: the lower-case glyph
// of a span whose ActualText is "I" reads "I".
TEST_F(ExcelOutputDevTest, ActualTextReachesTheSheet) {
    pdf_writer w;
    pdf_page page;
    page.fonts["F1"] = "Helvetica";
    page.content = "BT /F1 12 Tf 72 700 Td " + pdf_actual_text(U"I", "(i) Tj") + "(taly) Tj ET\n";
    w.add_page(page);
    w.save(dir.file("span.pdf"));
    {
        pdf_uline_processor lines(0);
        ExcelOutputDev device(dir.file("a.xls"));
        PDFDoc doc(std::make_unique<GooString>(dir.file("span.pdf")));
        ASSERT_TRUE(doc.isOk());
        doc.displayPage(&device, 1, 72, 72, 0, false, true, true);
        device.writePage();
        ASSERT_EQ(device.save(), xls_workbook::written);
    }
    const oracle_result book = read_workbook(dir.file("a.xls"));
    ASSERT_TRUE(book.ok) << book.complaint;
    const auto &cells = book.book["sheets"][0]["cells"];
    ASSERT_EQ(cells.size(), 1u) << cells.dump();
    EXPECT_EQ(cells[0]["value"], "Italy");
}

TEST_F(ExcelOutputDevTest, SaveReportsAnUnwritableDestination) {
    pdf_uline_processor lines(1);
    ExcelOutputDev device(dir.file("missing/a.xls"));
    device.writePage();
    EXPECT_EQ(device.save(), xls_workbook::cannot_create);
}

}  // namespace
