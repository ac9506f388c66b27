// The real QuorvinGauge on a virtual X server: what its window declares, and
// how it ends when asked to close.
#include "x11_test_windows.h"
#include "x11_windows.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <algorithm>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

const std::string kTitle = "Quorvin PDF to Excel - Progress";
const std::string kClass = "QuorvinGauge";

bool contains(const std::vector<std::string> &list, const std::string &item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::optional<x11::FoundWindow> waitForWindow(x11::Connection &connection, const std::string &title,
                                              qint64 pid)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        for (const x11::FoundWindow &window : x11::findWindows(connection, title, kClass))
            if (window.pid == pid && window.viewable)
                return window;
        QThread::msleep(20);
    }
    return std::nullopt;
}

struct RunningGauge {
    explicit RunningGauge(const QStringList &arguments)
    {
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
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    QProcess process;
};

TEST(GaugeWindow, DeclaresItsTitleClassTypeAndStates)
{
    RunningGauge gauge({"50", QString::fromStdString(kTitle), "Converting [a b.pdf] ..."});
    x11::Connection connection;
    const auto window = waitForWindow(connection, kTitle, gauge.process.processId());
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
    EXPECT_EQ(size.width, 416);
    EXPECT_EQ(size.height, 90);

    EXPECT_EQ(x11::closeWindow(connection, window->id, 15s), x11::CloseOutcome::Gone);
    gauge.expectCleanExit();
}

TEST(GaugeWindow, BadIntervalShowsTheErrorBoxThenTheDesignCaption)
{
    RunningGauge gauge({"abc", QString::fromStdString(kTitle), "Converting [a.pdf] ..."});
    x11::Connection connection;
    const auto box = waitForWindow(connection, kClass, gauge.process.processId());
    ASSERT_TRUE(box);
    EXPECT_TRUE(x11::findWindows(connection, kTitle, kClass).empty());
    EXPECT_EQ(x11::closeWindow(connection, box->id, 5s), x11::CloseOutcome::Gone);

    const auto window = waitForWindow(connection, "Quorvindoc", gauge.process.processId());
    ASSERT_TRUE(window);
    EXPECT_EQ(x11::closeWindow(connection, window->id, 15s), x11::CloseOutcome::Gone);
    gauge.expectCleanExit();
}

}  // namespace
