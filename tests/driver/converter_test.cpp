// The converter in-process: a page that fails after earlier pages were
// converted leaves those pages' workbook on disk where no file stood (an
// existing one is kept as it was), and the failure is reported; the
// library's diagnostics cost nothing once its parameters are quiet.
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

// Fails on page 3 of five in one of the ways a page can fail.
enum class failure { library_exception, memory_running_out, internal_error };

class failing_convertor : public sheetcraft_convertor {
public:
    explicit failing_convertor(failure how) : kind(how) {}
    void convert_page(ExcelOutputDev &output, pdf_raster_device &raster, PDFDoc &doc, int page) override {
        if (page == 3 && kind == failure::internal_error) throw tk_mail_assertion("converter_test", 1);
        if (page == 3 && kind == failure::library_exception) throw std::runtime_error("simulated failure");
        sheetcraft_convertor::convert_page(output, raster, doc, page);
        // The first allocation of page 3 fails, wherever it comes from.
        if (page == 2 && kind == failure::memory_running_out) fail_next_allocation();
    }

private:
    failure kind;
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

struct failed_run {
    const char *name;
    failure kind;
    bool destination_existed;
};

void PrintTo(const failed_run &r, std::ostream *os) { *os << r.name; }

// A run that fails after two pages writes their workbook where no file
// stood, and leaves an existing one byte for byte; either way it fails.
class FailedRunDeathTest : public testing::TestWithParam<failed_run> {};

TEST_P(FailedRunDeathTest, WritesThePagesDoneOnlyWhereNoFileStood) {
    // The child of an internal error must write into this test's folder, so
    // it is forked, not re-run.
    GTEST_FLAG_SET(death_test_style, "fast");
    const failed_run &run = GetParam();
    temp_dir d;
    write_file(d.file("five.pdf"), numbered_pages_pdf(5));
    if (run.destination_existed) write_file(d.file("o.xls"), "previous workbook");
    const auto convert = [&](failing_convertor &converter) {
        converter.source = d.file("five.pdf");
        converter.destination = d.file("o.xls");
        converter.convert();
    };
    if (run.kind == failure::internal_error) {
        EXPECT_EXIT(
            {
                failing_convertor converter(run.kind);
                error_handler handler;
                convert(converter);
            },
            testing::ExitedWithCode(255), "");
    } else {
        failing_convertor converter(run.kind);
        error_handler handler;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        convert(converter);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  run.kind == failure::library_exception ? "simulated failure\n" : "std::bad_alloc\n");
        EXPECT_TRUE(converter.failed);
    }
    if (run.destination_existed)
        EXPECT_EQ(read_file(d.file("o.xls")), "previous workbook");
    else
        EXPECT_EQ(sheet_marks(d.file("o.xls")), (std::vector<std::string>{"Page_1:PAGEMARK1", "Page_2:PAGEMARK2"}));
}

INSTANTIATE_TEST_SUITE_P(
    PageThree, FailedRunDeathTest,
    testing::Values(failed_run{"LibraryExceptionNoFile", failure::library_exception, false},
                    failed_run{"LibraryExceptionOverAWorkbook", failure::library_exception, true},
                    failed_run{"MemoryRunningOutNoFile", failure::memory_running_out, false},
                    failed_run{"MemoryRunningOutOverAWorkbook", failure::memory_running_out, true},
                    failed_run{"InternalErrorNoFile", failure::internal_error, false},
                    failed_run{"InternalErrorOverAWorkbook", failure::internal_error, true}),
    [](const testing::TestParamInfo<failed_run> &info) { return std::string(info.param.name); });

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
