// The pieces of the front end's ending: the signals that ask for it, the
// children it ends, and the work that still runs when it exits. That its
// children end when it is killed is a test of the whole program
// (ending_xvfb_test.cpp).
#include "child_ending.h"
#include "ending_signals.h"
#include "exit_cleanup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(ExitCleanup, RunsWhatIsStillRegisteredLatestFirstAndOnce)
{
    std::vector<std::string> ran;
    ExitCleanup first([&] { ran.push_back("first"); });
    {
        ExitCleanup gone([&] { ran.push_back("gone"); });
    }
    ExitCleanup last([&] { ran.push_back("last"); });
    ExitCleanup::runAll();
    ExitCleanup::runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"last", "first"}));
}

// A child that is still running, as the front end starts them.
struct Child {
    explicit Child(const QString &script)
    {
        TieToFrontEnd(process);
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        EXPECT_TRUE(process.waitForStarted());
        // The shell is ready once it prints.
        EXPECT_TRUE(process.waitForReadyRead(5000));
    }
    ~Child()
    {
        if (::kill(static_cast<pid_t>(process.processId()), 0) == 0)
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }
    bool running() const
    {
        // Reaped by EndChildNow, a child is no longer one of ours.
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(process.processId()), &info,
                        WEXITED | WNOHANG | WNOWAIT | __WALL) == 0
               && info.si_pid == 0;
    }
    QProcess process;
};

TEST(EndChildNow, EndsAChildBySigterm)
{
    Child child(QStringLiteral("echo up; exec sleep 30"));
    QElapsedTimer clock;
    clock.start();
    EndChildNow(child.process.processId(), 5s);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(child.running());
}

TEST(EndChildNow, KillsAChildThatIgnoresSigtermAfterTheGrace)
{
    Child child(QStringLiteral("trap '' TERM; echo up; while :; do sleep 0.05; done"));
    QElapsedTimer clock;
    clock.start();
    EndChildNow(child.process.processId(), 300ms);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(child.running());
}

// A process that is not our child is never signalled, whatever its number.
TEST(EndChildNow, LeavesOtherProcessesAlone)
{
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, QString(), &pid));
    EndChildNow(pid, 100ms);
    EndChildNow(::getpid(), 100ms);
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the detached process was ended";
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

class Signals : public ::testing::Test {
protected:
    static void spin()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST_F(Signals, FirstOneIsDeliveredOnTheEventLoopOnce)
{
    EndingSignals endings;
    QSignalSpy requested(&endings, &EndingSignals::endRequested);
    EXPECT_EQ(endings.received(), 0);
    ::raise(SIGHUP);
    EXPECT_EQ(endings.received(), SIGHUP);
    EXPECT_EQ(requested.count(), 0) << "emitted inside the handler";
    spin();
    ::raise(SIGTERM);
    spin();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), SIGHUP);
    EXPECT_EQ(endings.received(), SIGHUP);
}

TEST_F(Signals, IgnoredOneStaysIgnoredAndActionsComeBack)
{
    struct sigaction ignore {}, before {}, after {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGINT, &ignore, nullptr), 0);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        EndingSignals endings;
        QSignalSpy requested(&endings, &EndingSignals::endRequested);
        ::raise(SIGINT);
        spin();
        EXPECT_EQ(requested.count(), 0);
        EXPECT_EQ(endings.received(), 0);
        endings.endAsReceived();  // nothing arrived: returns
    }
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    ::signal(SIGINT, SIG_DFL);
}

}  // namespace
