// Engine runs judged as the batch marks its rows, and the engine's whole
// output captured in the order written.
#include "engine_command.h"
#include "engine_runner.h"
#include "engine_verdict.h"
#include "fake_engine_fixture.h"
#include "frontend_test_support.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Which file the case leaves at enginePath: the fixture's scripted fake, none at all, or one whose
// execute bits are cleared, so that starting the engine itself fails.
enum class EngineFile { Fake, Missing, NotExecutable };

// One row of the table below: the fake engine's script, how the run is set up, and the verdict
// JudgeRun is expected to give for the batch row.
struct JudgementCase {
    const char *name;
    std::vector<const char *> script;
    EngineFile engine = EngineFile::Fake;
    bool oldWorkbook = false;      // a workbook of an earlier run is at the target
    // When true the run gets 300 ms for both time-out and grace instead of RunLimits' defaults, so
    // a script sleeping 20000 ms is cut off quickly.
    bool shortTimeout = false;
    const char *status;
    int image;
    // Also the expected value of verdict.succeeded, which is checked against this same field: a
    // row keeps its target exactly when it succeeded.
    bool keepTargetPath;
    const char *box;               // exact, or the start of it when boxIsPrefix
    bool boxIsPrefix = false;
};

// Fields in order: name, script, engine, oldWorkbook, shortTimeout, status, image, keepTargetPath,
// box, boxIsPrefix. A script's "\\n" is escaped text for the fake engine, while box holds the
// newline the engine actually wrote; for example, "out Error:\\nInvalid page range\\n" is expected
// as "Error:\nInvalid page range\n" after the "Error Message: \r\n\r\n" head. Exit 0 alone is not
// success: each exit-0 case without a fresh workbook fails.
const JudgementCase judgementCases[] = {
    {"exit_0_with_workbook", {"dest BIFF", "exit 0"}, EngineFile::Fake, false, false, "Succeed", 1, true, ""},
    {"exit_0_rewrites_old_workbook_in_place", {"dest new workbook", "exit 0"}, EngineFile::Fake, true, false, "Succeed", 1,
     true, ""},
    {"exit_255_with_output", {"out Error:\\nInvalid page range\\n", "exit 255"}, EngineFile::Fake, false, false, "Failed", 0,
     false, "Error Message: \r\n\r\nError:\nInvalid page range\n"},
    // A failed run that left a partial workbook is still a failure.
    {"exit_255_with_output_and_workbook", {"dest partial", "err std::bad_alloc\\n", "exit 255"}, EngineFile::Fake, false,
     false, "Failed", 0, false, "Error Message: \r\n\r\nstd::bad_alloc\n"},
    {"exit_0_without_workbook", {"exit 0"}, EngineFile::Fake, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter wrote no workbook."},
    {"exit_0_with_output_without_workbook", {"out error in PageRegionsBuilding\\n", "exit 0"}, EngineFile::Fake, false,
     false, "Failed", 0, false, "Error Message: \r\n\r\nThe converter wrote no workbook."},
    {"exit_0_old_workbook_untouched", {"exit 0"}, EngineFile::Fake, true, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter wrote no workbook."},
    {"exit_3_silent", {"exit 3"}, EngineFile::Fake, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter stopped with exit code 3."},
    {"exit_255_silent", {"dest BIFF", "exit 255"}, EngineFile::Fake, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter stopped with exit code 255."},
    {"crash", {"signal 11"}, EngineFile::Fake, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter stopped unexpectedly (signal 11)."},
    {"crash_after_output_and_workbook", {"dest BIFF", "out Error:\\n", "signal 6"}, EngineFile::Fake, false, false, "Failed",
     0, false, "Error Message: \r\n\r\nThe converter stopped unexpectedly (signal 6)."},
    {"time_out", {"out working\\n", "sleep 20000", "exit 0"}, EngineFile::Fake, false, true, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter took too long and was stopped."},
    {"time_out_ignoring_sigterm", {"ignore-term", "dest BIFF", "sleep 20000", "exit 0"}, EngineFile::Fake, false, true,
     "Failed", 0, false, "Error Message: \r\n\r\nThe converter took too long and was stopped."},
    {"engine_missing", {}, EngineFile::Missing, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter could not be started: ", true},
    {"engine_not_executable", {}, EngineFile::NotExecutable, false, false, "Failed", 0, false,
     "Error Message: \r\n\r\nThe converter could not be started: ", true},
};

// gtest calls this to print a case by its name alone in failure messages.
void PrintTo(const JudgementCase &c, std::ostream *os) { *os << c.name; }

// FakeEngineTest supplies setScript, enginePath and path(); the parameter supplies the case.
class EngineJudgement : public FakeEngineTest, public ::testing::WithParamInterface<JudgementCase> {};

TEST_P(EngineJudgement, MarksTheRow)
{
    const JudgementCase &c = GetParam();
    QStringList script;
    // The start-failure cases have an empty script, so setScript gets an empty list.
    for (const char *line : c.script) script << QString::fromUtf8(line);
    setScript(script);
    if (c.engine == EngineFile::Missing) {
        // Done after setScript so the case ends with no file at enginePath; the ASSERT stops the
        // case if there was nothing to remove.
        ASSERT_TRUE(QFile::remove(enginePath));
    }
    if (c.engine == EngineFile::NotExecutable) {
        // Owner read and write only: no execute bit for anyone, so the start is refused.
        ASSERT_TRUE(QFile::setPermissions(enginePath, QFile::ReadOwner | QFile::WriteOwner));
    }
    const QString target = path("report.xls");
    // Written to the target beforehand, so a failed run can be shown to leave an earlier workbook
    // byte for byte.
    const QByteArray oldBytes = "an earlier run's workbook";
    if (c.oldWorkbook) {
        ASSERT_TRUE(frontendtest::writeBytes(target, oldBytes));
    }

    EngineJob job;
    job.targetPath = target;
    job.sourcePath = path("report.pdf");
    RunLimits limits;
    if (c.shortTimeout) {
        limits.timeout = 300ms;
        limits.grace = 300ms;
    }
    // Each run goes command, then run, then judgement; the verdict depends only on what RunEngine
    // reports.
    const RowVerdict verdict = JudgeRun(RunEngine(BuildEngineCommand(enginePath, job), limits));

    EXPECT_EQ(verdict.status, c.status);
    EXPECT_EQ(verdict.image, c.image);
    EXPECT_EQ(verdict.keepTargetPath, c.keepTargetPath);
    EXPECT_EQ(verdict.succeeded, c.keepTargetPath);
    // The start-failure reason comes from the system, so only the fixed head is compared, and the
    // next check requires some reason text after it.
    if (c.boxIsPrefix) {
        EXPECT_TRUE(verdict.boxText.startsWith(c.box)) << verdict.boxText.toStdString();
        EXPECT_GT(verdict.boxText.size(), QString(c.box).size()) << "the reason is missing";
    } else {
        EXPECT_EQ(verdict.boxText.toStdString(), c.box);
    }
    // In the table only exit_0_old_workbook_untouched reaches this check.
    if (c.oldWorkbook && !verdict.succeeded) {
        EXPECT_EQ(frontendtest::readBytes(target), oldBytes);
    }
}

// NamedCase gives each instance its case name, so "crash" and the others appear in test names.
INSTANTIATE_TEST_SUITE_P(Cases, EngineJudgement, ::testing::ValuesIn(judgementCases),
                         frontendtest::NamedCase());

using EngineCapture = FakeEngineTest;

// Both streams share one pipe, so their lines interleave as written; more
// than a pipe's poll of 8,192 bytes arrives, also when written just before the
// engine ends; a character split across two writes a poll apart stays whole.
TEST_F(EngineCapture, WholeOutputCapturedInOrder)
{
    // é is split as byte C3, a 250 ms pause, then A9, and it must still decode as one character.
    // The fills add 9000 + 3000 = 12000 bytes, more than one 8,192-byte poll, and part of it is
    // written just before the exit.
    setScript({"out start\\n", "err stderr one\\n", "out caf\\xC3", "sleep 250", "out \\xA9\\n", "err stderr two\\n",
               "fill out 9000 a", "fill err 3000 b", "out \\nend", "exit 255"});
    // No arguments and the default limits, so nothing cuts the run short.
    const CapturedRun run = RunCaptured(enginePath, {});

    // ASSERT so that exitCode and output are not judged for a run that did not exit normally.
    ASSERT_EQ(run.ending, CapturedRun::Ending::Exited);
    EXPECT_EQ(run.exitCode, 255);
    const QString expected = QStringLiteral("start\nstderr one\ncaf\u00e9\nstderr two\n") + QString(9000, 'a')
                             + QString(3000, 'b') + QStringLiteral("\nend");
    // The size check comes first, so a lost chunk shows as a short, readable mismatch before the
    // full comparison.
    EXPECT_EQ(run.output.size(), expected.size());
    EXPECT_EQ(run.output, expected);
}

// At the time-out the engine is asked to stop, and killed when it does not.
TEST_F(EngineCapture, TimeOutEndsTheEngine)
{
    const RunLimits limits{200ms, 200ms};
    setScript({"out working\\n", "sleep 20000"});
    const CapturedRun asked = RunCaptured(enginePath, {}, limits);
    EXPECT_EQ(asked.ending, CapturedRun::Ending::TimedOut);
    // The script stops on SIGTERM, so the run ends with the signal that asked it to stop.
    EXPECT_EQ(asked.signal, SIGTERM);
    // Output written before the time-out is still captured.
    EXPECT_EQ(asked.output, "working\n");

    setScript({"ignore-term", "sleep 20000"});
    const CapturedRun killed = RunCaptured(enginePath, {}, limits);
    EXPECT_EQ(killed.ending, CapturedRun::Ending::TimedOut);
    // ignore-term makes the engine outlive the 200 ms grace, so it ends by SIGKILL.
    EXPECT_EQ(killed.signal, SIGKILL);
}

}  // namespace
