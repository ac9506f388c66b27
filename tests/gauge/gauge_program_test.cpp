// The QuorvinGauge program's command line, without a display.
#include "run_process.h"
#include "scoped_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kTitle = "Quorvin PDF to Excel - Progress";

class ShortCommandLine : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ShortCommandLine, EndsAtOnceWithoutAWindow)
{
    // The program's path comes first, then the case's arguments: none, an interval, or an interval
    // and a caption.
    std::vector<std::string> argv{QUORVIN_GAUGE};
    argv.insert(argv.end(), GetParam().begin(), GetParam().end());
    // Needing no display at all shows that no window was even attempted.
    const testsupport::ScopedEnv noDisplay("DISPLAY", nullptr);
    // With DISPLAY unset and Qt held to its xcb platform, any attempt to open a window fails, as
    // the test below shows. A clean exit with empty output therefore means the program ended
    // before reaching that point.
    const testsupport::ScopedEnv xcb("QT_QPA_PLATFORM", "xcb");
    const testsupport::process_result result = testsupport::run_process(argv, 20.0);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// Names come from the argument count, so the three cases run as Values0, Values1 and Values2.
INSTANTIATE_TEST_SUITE_P(Gauge, ShortCommandLine,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"10"},
                                           std::vector<std::string>{"10", kTitle}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>> &info) {
                             return "Values" + std::to_string(info.param.size());
                         });

TEST(GaugeProgram, WithoutADisplayEndsWithQtsMessage)
{
    const testsupport::ScopedEnv noDisplay("DISPLAY", nullptr);
    const testsupport::ScopedEnv xcb("QT_QPA_PLATFORM", "xcb");
    const testsupport::process_result result =
        testsupport::run_process({QUORVIN_GAUGE, "50", kTitle, "Converting [a.pdf] ..."}, 20.0);
    EXPECT_FALSE(result.timed_out);
    // A nonzero exit code and a killing signal both count as the failure expected here.
    EXPECT_FALSE(result.exit_code == 0 && result.signal == 0);
    // The message is looked for on standard error, and the whole of standard error is printed when
    // it is missing.
    EXPECT_NE(result.err.find("could not connect to display"), std::string::npos) << result.err;
}

}  // namespace
