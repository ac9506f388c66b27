// The real engine, written out of the front end's resource and run as a
// batch row runs it.
#include "engine_command.h"
#include "engine_extract.h"
#include "engine_resource.h"
#include "engine_runner.h"
#include "engine_verdict.h"
#include "target_path.h"

#include "driver_fixtures.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each test gets its own scratch folder, a freshly extracted engine in its "private" subfolder and
// a one-page PDF whose name holds a blank. convert then plans the target, builds the command, runs
// it and judges the run, as a batch row does.
class RealEngine : public ::testing::Test {
protected:
    // The resource is registered once for the whole suite, before any SetUp extracts from it.
    static void SetUpTestSuite() { ASSERT_TRUE(InitEngineResource()); }
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        // ExtractResource is given a folder that already exists; the extraction tests show that it
        // fails on an absent one.
        ASSERT_TRUE(QDir(scratch.path()).mkdir("private"));
        const ExtractResult extracted = ExtractResource(EngineResourcePath(), scratch.filePath("private"));
        ASSERT_TRUE(extracted.ok) << extracted.error.toStdString();
        enginePath = extracted.enginePath;
        job.sourcePath = scratch.filePath("plain report.pdf");
        // Two text lines on one page; PlainDocumentSucceeds expects them back as rows 0 and 1 of
        // column 0.
        testsupport::write_file(job.sourcePath.toStdString(),
                                testsupport::single_page_pdf(
                                    testsupport::text_lines_content({"Quarterly report", "North 120"}, 100)));
    }
    // With OutputMode::Customize, folderText names the output folder: scratch "out" with "plain
    // report.pdf" plans "out/plain report.xls". The planned path is stored in job, so tests can
    // check it or its absence afterwards.
    RowVerdict convert(const QString &folderText)
    {
        TargetRequest request;
        request.mode = OutputMode::Customize;
        request.sourcePath = job.sourcePath;
        request.outPathText = folderText;
        job.targetPath = PlanTargetPath(request).targetPath;
        return JudgeRun(RunEngine(BuildEngineCommand(enginePath, job)));
    }

    QTemporaryDir scratch;
    QString enginePath;
    EngineJob job;
};

TEST_F(RealEngine, PlainDocumentSucceeds)
{
    const RowVerdict verdict = convert(scratch.filePath("out"));
    EXPECT_EQ(verdict.status, "Succeed");
    EXPECT_EQ(verdict.image, 1);
    EXPECT_TRUE(verdict.keepTargetPath);
    // The target keeps the source's base name, blank included, and takes the .xls extension inside
    // the chosen folder.
    EXPECT_EQ(job.targetPath, scratch.filePath("out/plain report.xls"));

    const testsupport::oracle_result book = testsupport::read_workbook(job.targetPath.toStdString());
    ASSERT_TRUE(book.ok) << book.complaint;
    // One page gives one sheet, named after its page number.
    ASSERT_EQ(book.book["sheets"].size(), 1u);
    const auto &sheet = book.book["sheets"][0];
    EXPECT_EQ(sheet["name"], "Page_1");
    std::vector<std::pair<int, std::string>> cells;
    // Only column 0 is compared, in the order the workbook lists its cells, so any other columns
    // the engine writes do not affect the result.
    for (const auto &cell : sheet["cells"])
        if (cell["col"] == 0) cells.emplace_back(cell["row"].get<int>(), cell["value"].get<std::string>());
    const std::vector<std::pair<int, std::string>> expected = {{0, "Quarterly report"}, {1, "North 120"}};
    EXPECT_EQ(cells, expected);
}

// The engine rejects the range; its own text reaches the box unchanged.
TEST_F(RealEngine, BadRangeFailsWithTheEnginesText)
{
    job.pageRange = "abc";
    const RowVerdict verdict = convert(scratch.filePath("out"));
    EXPECT_EQ(verdict.status, "Failed");
    EXPECT_EQ(verdict.image, 0);
    EXPECT_FALSE(verdict.keepTargetPath);
    EXPECT_EQ(verdict.boxText.toStdString(), "Error Message: \r\n\r\nError:\nInvalid page range\n");
    // A rejected run leaves no workbook at the planned target.
    EXPECT_FALSE(QFile::exists(job.targetPath));
}

// A custom folder two levels deep cannot be made; the engine says so.
TEST_F(RealEngine, FolderThatCannotBeMadeFailsWithTheEnginesText)
{
    // Neither "gone" nor "deeper" exists; the verdict carries the engine's own complaint behind
    // the same prefix as every box text.
    const RowVerdict verdict = convert(scratch.filePath("gone/deeper"));
    EXPECT_EQ(verdict.status, "Failed");
    EXPECT_EQ(verdict.boxText.toStdString(),
              "Error Message: \r\n\r\nError:\nDestination path does not exist. Please verify the correct path was given.\n");
}

}  // namespace
