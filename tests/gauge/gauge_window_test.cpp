// The real QuorvinGauge on a virtual X server: what its window declares, and
// how it ends when asked to close.
#include "process_ended.h"
#include "x11_test_waits.h"
#include "x11_test_windows.h"
#include "x11_windows.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <string>

using namespace std::chrono_literals;

namespace {

const std::string kTitle = "Quorvin PDF to Excel - Progress";
const std::string kClass = "QuorvinGauge";
// How long each test waits for a gauge window to appear.
constexpr auto kAppearBound = 10s;

bool contains(const std::vector<std::string> &list, const std::string &item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Owns one gauge process, started in the constructor and killed and reaped in the destructor if it
// is still running, so a failed assertion leaves no gauge behind.
struct RunningGauge {
    explicit RunningGauge(const QStringList &arguments)
    {
        // Forwarded channels send the gauge's output straight to the test's own console instead of
        // buffering it.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(QUORVIN_GAUGE), arguments);
        EXPECT_TRUE(process.waitForStarted());
    }
    ~RunningGauge()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    void expectCleanExit()
    {
        // Waits at most 5000 ms; if the gauge is still running then, the assertion returns early
        // and the destructor kills it.
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_TRUE(x11test::endedWell(&process));
    }
    QProcess process;
};

TEST(GaugeWindow, DeclaresItsTitleClassTypeAndStates)
{
    // A file name with a space inside the brackets, passed as the third argument.
    RunningGauge gauge({"50", QString::fromStdString(kTitle), "Converting [a b.pdf] ..."});
    x11::Connection connection;
    // The window is matched by title, class and the gauge's process id; match is empty when none
    // appears within the bound.
    const auto window = x11test::waitForWindow(kTitle, kClass, gauge.process.processId(), kAppearBound).match;
    ASSERT_TRUE(window);

    x11test::TestDisplay server;
    // Exactly the caption it was given: no program name added to it.
    EXPECT_EQ(server.bytes(window->id, "_NET_WM_NAME"), kTitle);
    EXPECT_EQ(server.bytes(window->id, "WM_NAME"), kTitle);
    EXPECT_EQ(server.windowClass(window->id), kClass);
    EXPECT_TRUE(contains(server.atoms(window->id, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_UTILITY"));
    const std::vector<std::string> states = server.atoms(window->id, "_NET_WM_STATE");
    EXPECT_TRUE(contains(states, "_NET_WM_STATE_ABOVE"));
    EXPECT_TRUE(contains(states, "_NET_WM_STATE_SKIP_TASKBAR"));
    const x11test::Size size = server.size(window->id);
    // The gauge's window is expected at 416 by 90 pixels.
    EXPECT_EQ(size.width, 416);
    EXPECT_EQ(size.height, 90);

    // Gone means the window disappeared within 15 s of being asked to close; the gauge must then
    // exit by itself.
    EXPECT_EQ(x11::closeWindow(connection, window->id, 15s), x11::CloseOutcome::Gone);
    gauge.expectCleanExit();
}

// Window managers that read Motif hints draw no button on the title bar: the
// hints name the decorations (else every one is drawn) and the functions,
// and neither holds "all", a window menu, minimise, maximise or close.
TEST(GaugeWindow, AsksForATitleBarWithoutButtons)
{
    RunningGauge gauge({"50", QString::fromStdString(kTitle), "Converting [a.pdf] ..."});
    const auto window = x11test::waitForWindow(kTitle, kClass, gauge.process.processId(), kAppearBound).match;
    ASSERT_TRUE(window);

    x11test::TestDisplay server;
    const std::vector<long> hints = server.longs(window->id, "_MOTIF_WM_HINTS");
    // The hints hold five longs: the first is the flags word, the second the functions and the
    // third the decorations.
    ASSERT_EQ(hints.size(), 5u);
    constexpr long functionsGiven = 1, decorationsGiven = 2;
    // Both flag bits must be set, or a window manager ignores the functions and decorations
    // fields.
    EXPECT_EQ(hints[0] & (functionsGiven | decorationsGiven), functionsGiven | decorationsGiven);
    constexpr long functionAll = 1, functionMinimise = 8, functionMaximise = 16, functionClose = 32;
    EXPECT_EQ(hints[1] & (functionAll | functionMinimise | functionMaximise | functionClose), 0) << hints[1];
    constexpr long decorationAll = 1, decorationTitle = 8, decorationMenu = 16, decorationMinimise = 32,
                   decorationMaximise = 64;
    EXPECT_EQ(hints[2] & (decorationAll | decorationMenu | decorationMinimise | decorationMaximise), 0) << hints[2];
    EXPECT_EQ(hints[2] & decorationTitle, decorationTitle) << "the caption is shown";

    x11::Connection connection;
    EXPECT_EQ(x11::closeWindow(connection, window->id, 15s), x11::CloseOutcome::Gone);
    gauge.expectCleanExit();
}

TEST(GaugeWindow, BadIntervalShowsTheErrorBoxThenTheDesignCaption)
{
    // The interval "abc" is not a number.
    RunningGauge gauge({"abc", QString::fromStdString(kTitle), "Converting [a.pdf] ..."});
    x11::Connection connection;
    // The error box is found by a title equal to the class name, before the gauge window exists.
    const auto box = x11test::waitForWindow(kClass, kClass, gauge.process.processId(), kAppearBound).match;
    ASSERT_TRUE(box);
    // While the box is up, no window carries the given title.
    EXPECT_TRUE(x11::findWindows(connection, kTitle, kClass).empty());
    EXPECT_EQ(x11::closeWindow(connection, box->id, 5s), x11::CloseOutcome::Gone);

    // Once the box is closed, the gauge window appears captioned Quorvindoc rather than with the
    // title from the command line.
    const auto window =
        x11test::waitForWindow("Quorvindoc", kClass, gauge.process.processId(), kAppearBound).match;
    ASSERT_TRUE(window);
    EXPECT_EQ(x11::closeWindow(connection, window->id, 15s), x11::CloseOutcome::Gone);
    gauge.expectCleanExit();
}

}  // namespace
