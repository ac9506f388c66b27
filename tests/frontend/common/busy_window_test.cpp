// The busy-window control with the real QuorvinGauge, each test on its own
// virtual X server.
#include "busy_window.h"
#include "exit_cleanup.h"
#include "frontend_test_support.h"
#include "process_ended.h"
#include "scoped_env.h"
#include "x11_test_waits.h"
#include "x11_test_windows.h"
#include "x11_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <signal.h>

#include <chrono>
#include <cstddef>
#include <string>

using namespace std::chrono_literals;

namespace {

// Title that each show gives the gauge and that every window lookup searches for; close is given
// the same title so it can find the window it waits on.
const QString kTitle = QStringLiteral("Quorvin PDF to Excel - Progress");
const QString kConverting = QStringLiteral("Converting [a.pdf] ...");
// Window class that gaugeWindows also matches, so a window of another program with the same title
// is never counted as a gauge.
const std::string kClass = "QuorvinGauge";

// Gives every window whose title and class both match, so the tests can count gauges after a show
// or a close.
std::vector<x11::FoundWindow> gaugeWindows(const QString &title)
{
    return x11test::windowsOf(title.toStdString(), kClass);
}

// Bounds with only the time allowed for the window to appear set; the other fields keep their
// defaults. The tests use 1 ms and 300 ms to make that wait run out early.
GaugeBounds appearWithin(int ms)
{
    GaugeBounds bounds;
    bounds.appearMs = ms;
    return bounds;
}

TEST(BusyWindow, ShowReturnsWithTheWindowOnScreenAndCloseOnceItIsGone)
{
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    // Interval 0: the bar stands empty until the close, which then needs at
    // least twelve steps of at most 9, eleven of them followed by a pause.
    control.show(0, kTitle, kConverting);
    // The process number is read while the gauge runs, so it can be matched against the owner of
    // the window that show waited for.
    const qint64 pid = control.lastGauge()->processId();
    const std::vector<x11::FoundWindow> shown = gaugeWindows(kTitle);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pid, pid);
    EXPECT_TRUE(shown[0].viewable);

    QElapsedTimer clock;
    clock.start();
    control.close(kTitle);
    // The lower bound of 1100 ms is eleven pauses of 100 ms each. The upper bound of ten seconds
    // only catches a close that hangs.
    const qint64 took = clock.elapsed();
    EXPECT_GE(took, 1100);
    EXPECT_LT(took, 10000);
    EXPECT_TRUE(gaugeWindows(kTitle).empty());
    EXPECT_TRUE(x11test::endedWell(control.lastGauge()));
}

TEST(BusyWindow, LabelWithBlanksAndQuotesIsOneArgument)
{
    const QString text = QStringLiteral("Converting [my \"best\" file's copy.pdf] ...");
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    control.show(50, kTitle, text);
    // /proc/<pid>/cmdline holds the arguments separated by NUL bytes. It has to be read before the
    // close, because the entry goes away once the process ends.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(control.lastGauge()->processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QList<QByteArray> argv = cmdline.readAll().split('\0');
    control.close(kTitle);
    // The file ends in a NUL, so the split leaves an empty last element. The interval arrives as
    // the decimal text "50", and the label with its blanks and quotes stays one argument.
    EXPECT_EQ(argv, (QList<QByteArray>{QUORVIN_GAUGE, "50", kTitle.toUtf8(), text.toUtf8(), ""}));
    EXPECT_TRUE(x11test::endedWell(control.lastGauge()));
}

// Second title of the case: either the first one again or a different one.
struct SecondShowCase {
    const char *name;
    QString secondTitle;
};

// Prints only the case name, so gtest shows that instead of the bytes of the struct.
void PrintTo(const SecondShowCase &c, std::ostream *os) { *os << c.name; }

class SecondShow : public ::testing::TestWithParam<SecondShowCase> {};

TEST_P(SecondShow, LeavesExactlyOneWindow)
{
    const QString second = GetParam().secondTitle;
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    control.show(10, kTitle, QStringLiteral("Decrypting [a.pdf] ..."));
    const QProcess *first = control.lastGauge();
    const qint64 firstPid = first->processId();
    control.show(50, second, kConverting);
    const qint64 secondPid = control.lastGauge()->processId();
    EXPECT_NE(firstPid, secondPid);

    // With equal titles, gaugeWindows(second) already covers the first gauge, so windows under the
    // first title are added only when the titles differ; otherwise they would be counted twice.
    std::vector<x11::FoundWindow> windows = gaugeWindows(second);
    if (second != kTitle) {
        const std::vector<x11::FoundWindow> others = gaugeWindows(kTitle);
        windows.insert(windows.end(), others.begin(), others.end());
    }
    // Exactly one window over both titles, and it belongs to the second process, so the second
    // show removed the first gauge's window.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].pid, secondPid);
    control.close(second);
    EXPECT_TRUE(x11test::endedWell(control.lastGauge()));
}

INSTANTIATE_TEST_SUITE_P(BusyWindow, SecondShow,
                         ::testing::Values(SecondShowCase{"SameTitle", kTitle},
                                           SecondShowCase{"OtherTitle", QStringLiteral("Another step")}),
                         frontendtest::NamedCase());

// Without the wait for the window, the close comes before the gauge has one:
// the gauge is ended instead, and no window is left behind.
TEST(BusyWindow, CloseRightAfterTheStartLeavesNoWindowAndNoProcess)
{
    // The gauge gets 1 ms to show its window, so the close comes before any window exists.
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE), appearWithin(1));
    control.show(50, kTitle, kConverting);
    control.close(kTitle);
    ASSERT_NE(control.lastGauge(), nullptr);
    EXPECT_EQ(control.lastGauge()->state(), QProcess::NotRunning);
    // A killed client's windows go when the server notices the connection is
    // closed, a moment later.
    EXPECT_TRUE(x11test::waitForNoWindow(kTitle.toStdString(), kClass, 2000ms));
}

TEST(BusyWindow, ForeignWindowWithTheSameTitleIsNeverClosed)
{
    x11test::TestDisplay server;
    x11test::WindowPlan foreign;
    foreign.netWmName = kTitle.toStdString();
    foreign.wmName = kTitle.toStdString();
    foreign.wmInstance = "editor";
    foreign.wmClass = "Editor";
    // Same title, but the instance and class belong to another program.
    const x11test::WindowId other = server.create(foreign);
    foreign.wmInstance.reset();
    foreign.wmClass.reset();
    // Reset removes the class hint, so this window has a title and no class at all.
    const x11test::WindowId classless = server.create(foreign);

    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    QElapsedTimer clock;
    clock.start();
    control.close(kTitle);
    // A close with no gauge started returns at once, and neither foreign window holds it up.
    EXPECT_LT(clock.elapsed(), 1000);
    control.show(10, kTitle, kConverting);
    control.close(kTitle);
    EXPECT_TRUE(x11test::endedWell(control.lastGauge()));
    EXPECT_TRUE(server.exists(other));
    EXPECT_TRUE(server.exists(classless));
}

TEST(BusyWindow, GaugeWithoutAWindowIsEnded)
{
    // An offscreen gauge runs but never shows an X window.
    const testsupport::ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    // An offscreen gauge never maps a window, so the 300 ms bound ends the wait; the close must
    // then end the still running process.
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE), appearWithin(300));
    QElapsedTimer clock;
    clock.start();
    control.show(50, kTitle, kConverting);
    ASSERT_EQ(control.lastGauge()->state(), QProcess::Running);
    control.close(kTitle);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(control.lastGauge()->state(), QProcess::NotRunning);
}

TEST(BusyWindow, NoDisplayNeverHangs)
{
    const testsupport::ScopedEnv noDisplay("DISPLAY", nullptr);
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    QElapsedTimer clock;
    clock.start();
    control.show(50, kTitle, kConverting);
    control.close(kTitle);
    // A second close with no display must not block either; both closes together stay under five
    // seconds.
    control.close(kTitle);
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_NE(control.lastGauge(), nullptr);
    EXPECT_EQ(control.lastGauge()->state(), QProcess::NotRunning);
}

TEST(BusyWindow, GaugeThatCannotStartIsNotReported)
{
    // Nothing exists at this path. show and close must return within two seconds, and lastGauge
    // still holds the process with its FailedToStart error.
    GaugeProcessControl control(QStringLiteral("/nonexistent/QuorvinGauge"));
    QElapsedTimer clock;
    clock.start();
    control.show(50, kTitle, kConverting);
    control.close(kTitle);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(control.lastGauge()->error(), QProcess::FailedToStart);
}

// Once a gauge has ended and been reaped its number may go to another
// process, which the exit's clean-up must never signal.
TEST(BusyWindow, EndedGaugeLeavesNothingForTheExit)
{
    // Counted before, so that gauges registered by earlier tests do not upset the checks below.
    const std::size_t before = ExitCleanup::pending();
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    control.show(10, kTitle, kConverting);
    EXPECT_EQ(ExitCleanup::pending(), before + 1);
    control.close(kTitle);
    EXPECT_EQ(ExitCleanup::pending(), before) << "after a close";

    // One that ends by itself is seen on the event loop.
    control.show(10, kTitle, kConverting);
    ASSERT_EQ(ExitCleanup::pending(), before + 1);
    ::kill(static_cast<pid_t>(control.lastGauge()->processId()), SIGKILL);
    QDeadlineTimer deadline(5000);
    // Runs the event loop in 20 ms slices for at most five seconds, until the clean-up entry for
    // the killed gauge is gone.
    while (ExitCleanup::pending() != before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(ExitCleanup::pending(), before) << "after it ended by itself";
}

TEST(BusyWindow, SecondCloseIsHarmless)
{
    GaugeProcessControl control(QStringLiteral(QUORVIN_GAUGE));
    control.show(10, kTitle, kConverting);
    control.close(kTitle);
    QElapsedTimer clock;
    clock.start();
    control.close(kTitle);
    // A close after the gauge has already gone must not wait again; 500 ms allows no further wait
    // for a window.
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_TRUE(x11test::endedWell(control.lastGauge()));
}

TEST(BusyWindow, GaugeLivesBesideTheFrontEnd)
{
    // The gauge is looked for in the front end's own folder, under the fixed name QuorvinGauge.
    EXPECT_EQ(GaugeProcessControl::besideFrontEnd(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/QuorvinGauge"));
}

}  // namespace
