// The converter in-process: a page that fails after earlier pages were
// converted leaves those pages' workbook on disk, and the failure is
// reported; the library's diagnostics cost nothing once its parameters are
// quiet.
#include "ExcelOutputDev.h"
#include "driver_fixtures.h"
#include "error_handler.h"
#include "failing_allocation.h"
#include "pdf_open.h"
#include "run_process.h"
#include "shc_conv.h"
#include "workbook_oracle.h"

#include <Error.h>
#include <PDFDoc.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using namespace testsupport;

// Fails on one page, either with an internal error or a library exception.
class failing_convertor : public sheetcraft_convertor {
public:
    failing_convertor(int page, bool internal) : fail_page(page), internal_error(internal) {}
    void convert_page(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page) override {
        if (page == fail_page) {
            if (internal_error) throw tk_mail_assertion("converter_test", 1);
            throw std::runtime_error("simulated failure");
        }
        sheetcraft_convertor::convert_page(output, raster, doc, page);
    }

private:
    int fail_page;
    bool internal_error;
};

std::vector<std::string> sheet_marks(const std::string &path) {
    std::vector<std::string> marks;
    const oracle_result book = read_workbook(path);
    EXPECT_TRUE(book.ok) << book.complaint;
    if (!book.ok) return marks;
    for (const auto &sheet : book.book["sheets"]) {
        std::string mark;
        for (const auto &cell : sheet["cells"])
            if (cell["type"] == "text" && cell["value"].get<std::string>().rfind("PAGEMARK", 0) == 0)
                mark = cell["value"];
        marks.push_back(sheet["name"].get<std::string>() + ":" + mark);
    }
    return marks;
}

TEST(Converter, LibraryExceptionKeepsEarlierPagesAndFails) {
    temp_dir d;
    write_file(d.file("five.pdf"), numbered_pages_pdf(5));
    failing_convertor converter(3, false);
    error_handler handler;
    converter.source = d.file("five.pdf");
    converter.destination = d.file("o.xls");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    converter.convert();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "simulated failure\n");
    EXPECT_TRUE(converter.failed);
    EXPECT_EQ(sheet_marks(d.file("o.xls")), (std::vector<std::string>{"Page_1:PAGEMARK1", "Page_2:PAGEMARK2"}));
}

TEST(ConverterDeathTest, InternalErrorOnThirdPageKeepsTwoSheetsAndExits) {
    // The child must write into this test's folder, so it is forked, not re-run.
    GTEST_FLAG_SET(death_test_style, "fast");
    temp_dir d;
    write_file(d.file("five.pdf"), numbered_pages_pdf(5));
    EXPECT_EXIT(
        {
            failing_convertor converter(3, true);
            error_handler handler;
            converter.source = d.file("five.pdf");
            converter.destination = d.file("o.xls");
            converter.convert();
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(sheet_marks(d.file("o.xls")), (std::vector<std::string>{"Page_1:PAGEMARK1", "Page_2:PAGEMARK2"}));
}

// Memory runs out with the first allocation after the last page: while the
// workbook is assembled.
class memory_failing_convertor : public sheetcraft_convertor {
public:
    explicit memory_failing_convertor(int last) : last_page(last) {}
    void convert_page(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page) override {
        sheetcraft_convertor::convert_page(output, raster, doc, page);
        if (page == last_page) fail_next_allocation();
    }

private:
    int last_page;
};

TEST(ConverterDeathTest, MemoryRunningOutWhileAssemblingIsNoWriteFailure) {
    GTEST_FLAG_SET(death_test_style, "fast");
    temp_dir d;
    write_file(d.file("five.pdf"), numbered_pages_pdf(5));
    write_file(d.file("o.xls"), "previous workbook");
    EXPECT_EXIT(
        {
            if (!std::freopen(d.file("out").c_str(), "w", stdout)) std::_Exit(99);
            memory_failing_convertor converter(5);
            error_handler handler;
            converter.source = d.file("five.pdf");
            converter.destination = d.file("o.xls");
            converter.convert();
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(read_file(d.file("out")), "Error:\nNot enough memory to build the workbook.\n");
    EXPECT_EQ(read_file(d.file("o.xls")), "previous workbook");
}

// The library formats a message before it hands it to a reporter, and only
// returns at once when none is installed and its parameters are quiet: a
// message of a megabyte must not cost a megabyte while the converter lives,
// also after a document was opened; and nothing is printed once the
// parameters are gone.
TEST(Converter, DiagnosticsAreNotFormattedWhileTheParametersAreQuiet) {
    const std::string long_argument(1 << 20, 'x');
    {
        sheetcraft_convertor converter;
        temp_dir d;
        write_file(d.file("one.pdf"), numbered_pages_pdf(1));
        ASSERT_TRUE(pdf_open_document(d.file("one.pdf"))->isOk());
        const std::size_t before = bytes_allocated();
        error(errSyntaxError, -1, "bad token {0:s}", long_argument.c_str());
        EXPECT_LT(bytes_allocated() - before, long_argument.size());
    }
    testing::internal::CaptureStderr();
    error(errSyntaxError, -1, "after the parameters");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Converter, EmptySourceOrDestinationIsAnInternalError) {
    sheetcraft_convertor converter;
    converter.source = "a.pdf";
    try {
        converter.convert();
        FAIL();
    } catch (const tk_exception &e) {
        EXPECT_EQ(e.level, 2);
        EXPECT_EQ(e.message, tk_make_assertion_text("shc_conv", 200));
    }
}

TEST(Converter, SecondConverterIsAnInternalError) {
    sheetcraft_convertor converter;
    EXPECT_THROW(sheetcraft_convertor(), tk_mail_assertion);
    EXPECT_TRUE(tk_singleton<sheetcraft_convertor>::exists());
}

}  // namespace
