// The engine's console contract: which text reaches which stream, and the
// exit code (-1 reads as 255).
#include "run_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::process_result;
using testsupport::run_process;

namespace {

// One run of the console child: args follow the child's path on its command line, and out, err and
// exit_code are the exact stdout, stderr and status expected; name labels the case.
struct console_case {
    const char *name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
};

// Prints only the case name, so a failure shows which case it was rather than the struct's bytes.
void PrintTo(const console_case &c, std::ostream *os) { *os << c.name; }

class ConsoleContract : public ::testing::TestWithParam<console_case> {};

// signal must be 0, so the child ended by exiting and exit_code is meaningful. All four checks are
// EXPECT, so one failure still reports every difference.
TEST_P(ConsoleContract, StreamsAndExitCode) {
    const console_case &c = GetParam();
    // The child's path comes first, then the case's arguments; {"handle", "1", "A\nB"} runs the
    // child as: handle 1 "A\nB".
    std::vector<std::string> argv = {TK_CONSOLE_CHILD};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const process_result r = run_process(argv, 30);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, c.exit_code);
}

// A message with a line feed in mid-sentence; at level 1 it must come out on one line, the feed
// turned into a blank.
const char *const cannot_read =
    "The program cannot read PDF document. It might be corrupted or\ndoes not comply with Adobe PDF format.";

// Levels 0 and 1 print "Error:" and then the message with every line feed turned into a blank, so
// "\nx\n\n" prints " x  "; level 2 keeps the breaks after "Internal error: ". Only level 0 returns
// and exits 0. Test names come from name, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    ErrorHandler, ConsoleContract,
    ::testing::Values(
        console_case{"Level1LineFeedBecomesBlank", {"handle", "1", "A\nB"}, "Error:\nA B\n", "", 255},
        console_case{"Level1CannotReadOnOneLine",
                     {"handle", "1", cannot_read},
                     "Error:\nThe program cannot read PDF document. It might be corrupted or does not comply with "
                     "Adobe PDF format.\n",
                     "",
                     255},
        console_case{"Level1EveryLineFeed", {"handle", "1", "\nx\n\n"}, "Error:\n x  \n", "", 255},
        console_case{"EmptyMessageIsUnknownException", {"handle", "1", ""}, "Error:\nUnknown exception\n", "", 255},
        console_case{"Level0ReportsAndReturns", {"handle", "0", "go\non"}, "Error:\ngo on\n", "", 0},
        console_case{"ThroughTheSingleton", {"via-instance", "1", "Incorrect password"}, "Error:\nIncorrect password\n",
                     "", 255},
        console_case{"Level2KeepsLineBreaks", {"handle", "2", "a\nb"}, "Internal error: a\nb\n", "", 255},
        console_case{"AssertionNamesFileAndLineInHex",
                     {"assert", "ab", "7"},
                     "Internal error: Internal error: \ncode=61625c37\n",
                     "",
                     255},
        console_case{"FatalErrorOnStandardErrorOnly",
                     {"fatal", "Source file does not exist.\nPlease verify the correct file name was given."},
                     "",
                     "Source file does not exist.\nPlease verify the correct file name was given.\n",
                     255},
        console_case{"TraceWithoutTracerPrintsNothing", {"trace"}, "", "", 0},
        console_case{"QuietStandardErrorKeepsOnlyOwnLines", {"quiet"}, "", "own line\n", 255},
        // Nothing to print to, and no file may become descriptor 2.
        console_case{"QuietStandardErrorWhenItWasClosed", {"quiet", "closed"}, "", "", 255}),
    [](const ::testing::TestParamInfo<console_case> &info) { return std::string(info.param.name); });

// The trace mode runs in a fresh temporary folder, passed as the third argument, which must still
// be empty afterwards, so tk_trace with no tracer creates no log file.
TEST(Trace, WithoutTracerCreatesNoFile) {
    testsupport::temp_dir dir;
    const process_result r = run_process({TK_CONSOLE_CHILD, "trace"}, 30, dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.empty() && r.err.empty());
    // -A also lists hidden entries, so even a dot file would fail the check.
    EXPECT_EQ(run_process({"/bin/ls", "-A", dir.path()}).out, "");
}

}  // namespace
