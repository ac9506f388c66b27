// The main window with the real busy window, and the program itself, each
// test on a virtual X server of its own.
#include "main_window_fixture.h"

#include "fake_engine_fixture.h"
#include "process_ended.h"
#include "x11_test_waits.h"
#include "x11_windows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace frontendtest {
namespace {

// The busy window's title, used to find that window on the X server during a conversion run.
const QString progressTitle = QStringLiteral("Quorvin PDF to Excel - Progress");

std::vector<x11::FoundWindow> windowsOf(const QString &title, const char *windowClass)
{
    return x11test::windowsOf(title.toStdString(), windowClass);
}

// The real control of QuorvinGauge, with a look at the X server's busy
// windows after each of its calls.
class WatchedGauge final : public BusyWindowControl {
public:
    // Wraps the real gauge control, started from the QUORVIN_GAUGE program. After each show and
    // close it records the X windows that have the title and the QuorvinGauge class.
    WatchedGauge() : real_(QStringLiteral(QUORVIN_GAUGE)) {}

    void show(int intervalMs, const QString &title, const QString &text) override
    {
        real_.show(intervalMs, title, text);
        // The process id of the gauge just started, compared later with the pid of the window
        // found.
        shownPid = real_.lastGauge()->processId();
        afterShow.push_back(windowsOf(title, "QuorvinGauge"));
        // The hook lets a test schedule its own look while the busy window is up.
        if (onShown)
            onShown();
    }
    void close(const QString &title) override
    {
        real_.close(title);
        afterClose.push_back(windowsOf(title, "QuorvinGauge"));
    }
    ::testing::AssertionResult gaugeEndedWell() const { return x11test::endedWell(real_.lastGauge()); }

    qint64 shownPid = 0;
    std::vector<std::vector<x11::FoundWindow>> afterShow;
    std::vector<std::vector<x11::FoundWindow>> afterClose;
    std::function<void()> onShown;

private:
    GaugeProcessControl real_;
};

class RealBusyWindow : public MainWindowTest {
protected:
    // Builds the window with a WatchedGauge as its busy window. gauge_ keeps a plain pointer so
    // the test can read it after ownership moves into the context. An empty engineSource leaves
    // the context's engine source as it is.
    TfrmMain &makeWatchedWindow(const QString &engineSource = QString())
    {
        auto watched = std::make_unique<WatchedGauge>();
        gauge_ = watched.get();
        return makeWindow([&](MainWindowContext &context) {
            context.busyWindow = std::move(watched);
            if (!engineSource.isEmpty())
                context.engineSource = engineSource;
        });
    }

    // True only for exactly one window that is viewable and belongs to the given process.
    static bool oneViewableWindow(const std::vector<x11::FoundWindow> &windows, qint64 pid)
    {
        return windows.size() == 1 && windows[0].viewable && windows[0].pid == pid;
    }

    WatchedGauge *gauge_ = nullptr;
};

TEST_F(RealBusyWindow, ComesAndGoesAroundADecryption)
{
    const QString path = writeEncrypted(QStringLiteral("protected.pdf"), "pw", "owner");
    makeWatchedWindow();
    window_->show();
    dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(path));

    // Adding one encrypted file shows the busy window once and closes it once. After the close, no
    // window with that title is left.
    ASSERT_EQ(gauge_->afterShow.size(), 1u);
    EXPECT_TRUE(oneViewableWindow(gauge_->afterShow[0], gauge_->shownPid));
    ASSERT_EQ(gauge_->afterClose.size(), 1u);
    EXPECT_TRUE(gauge_->afterClose[0].empty());
    EXPECT_TRUE(gauge_->gaugeEndedWell());
    EXPECT_EQ(row(0).caption, "Ready");
    // The row's source is the decrypted working copy, not the file that was added.
    EXPECT_NE(state(0).SourcePath, path);
}

TEST_F(RealBusyWindow, StaysForTheRunAndHasGoneWhenTheRowIsMarked)
{
    const FakeEngineScript script(dir_.filePath(QStringLiteral("script")));
    // The script makes the fake engine wait 1500 ms before its next step. The look scheduled at
    // 500 ms after the busy window appears therefore falls in the middle of the run.
    ASSERT_TRUE(script.set({"sleep 1500", "dest BIFF"}));
    makeWatchedWindow(QStringLiteral(FAKE_ENGINE));
    window_->show();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));

    std::vector<x11::FoundWindow> duringRun;
    QString captionDuringRun;
    // The timer fires while click() is still running the conversion, so its results are set by the
    // time the checks below run.
    gauge_->onShown = [&] {
        QTimer::singleShot(500, window_.get(), [&] {
            duringRun = windowsOf(progressTitle, "QuorvinGauge");
            captionDuringRun = row(0).caption;
        });
    };
    window_->btnDecrypt->click();

    EXPECT_TRUE(oneViewableWindow(duringRun, gauge_->shownPid));
    // Mid-run the row still reads Ready. Only after the busy window has gone is it marked Succeed.
    EXPECT_EQ(captionDuringRun, "Ready");
    ASSERT_FALSE(gauge_->afterClose.empty());
    EXPECT_TRUE(gauge_->afterClose[0].empty());
    EXPECT_TRUE(gauge_->gaugeEndedWell());
    EXPECT_EQ(row(0).caption, "Succeed");
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});
}

// A window manager that draws a close button anyway sends the close request
// the front end sends: the busy window goes as at the end of the step, and
// the run goes on to mark its row.
TEST_F(RealBusyWindow, ClosedFromItsTitleBarDuringARunHarmsNoBatch)
{
    const FakeEngineScript script(dir_.filePath(QStringLiteral("script")));
    ASSERT_TRUE(script.set({"sleep 3000", "dest BIFF"}));
    makeWatchedWindow(QStringLiteral(FAKE_ENGINE));
    window_->show();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));

    // The value starts as TimedOut, so the check fails if the timer never gets to close the
    // window.
    x11::CloseOutcome closedByUser = x11::CloseOutcome::TimedOut;
    gauge_->onShown = [&] {
        // 300 ms into the engine's 3000 ms wait, the busy window is closed the way a title-bar
        // button would close it. The test waits up to 15 s for it to go.
        QTimer::singleShot(300, window_.get(), [&] {
            const std::vector<x11::FoundWindow> shown = windowsOf(progressTitle, "QuorvinGauge");
            // A failed ASSERT here returns only from the lambda, but closedByUser then stays
            // TimedOut and the check below fails.
            ASSERT_EQ(shown.size(), 1u);
            x11::Connection connection;
            closedByUser = x11::closeWindow(connection, shown[0].id, std::chrono::seconds(15));
        });
    };
    window_->btnDecrypt->click();

    EXPECT_EQ(closedByUser, x11::CloseOutcome::Gone);
    EXPECT_TRUE(gauge_->gaugeEndedWell());
    EXPECT_EQ(row(0).caption, "Succeed");
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});
}

// The program opens its window, titled exactly, on a real X server, and
// ends in order when told to. It runs from a folder of the test's own, where
// it keeps its settings.
TEST(Program, OpensItsWindowAndEndsOnSigterm)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("Tabulark"));
    // The program is hard-linked into the test's folder and copied there if linking fails, so it
    // runs from that folder and keeps Tabulark.ini there.
    ASSERT_TRUE(::link(TABULARK, QFile::encodeName(copy).constData()) == 0 || QFile::copy(TABULARK, copy));
    QProcess program;
    program.setProgram(copy);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    const QString caption = QStringLiteral("Quorvin PDF to Excel Converter");
    // This waits up to 10 s for a window with the caption and class that belongs to the process,
    // and stops early if the process is no longer running.
    const std::vector<x11::FoundWindow> found =
        x11test::waitForWindow(caption.toStdString(), "Tabulark", program.processId(), std::chrono::seconds(10),
                               [&] { return program.state() == QProcess::Running; })
            .windows;
    // If no window is found, the program's error output is shown with the failure.
    ASSERT_EQ(found.size(), 1u) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(found[0].viewable);
    EXPECT_EQ(found[0].pid, program.processId());
    // terminate() sends SIGTERM. The checks below expect a signal ending with SIGTERM as exit
    // code, and the settings file written in the folder.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(program.exitCode(), SIGTERM);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("Tabulark.ini"))).isFile()) << "settings not saved";
}

}  // namespace
}  // namespace frontendtest
