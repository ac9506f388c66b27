// The pieces of the front end's ending: the signals that ask for it, the
// children it ends, and the work that still runs when it exits. That its
// children end when it is killed is a test of the whole program
// (ending_xvfb_test.cpp).
#include "child_ending.h"
#include "ending_signals.h"
#include "exit_cleanup.h"
#include "frontend_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(ExitCleanup, RunsWhatIsStillRegisteredLatestFirstAndOnce)
{
    std::vector<std::string> ran;
    const std::size_t before = ExitCleanup::pending();
    ExitCleanup first([&] { ran.push_back("first"); });
    {
        ExitCleanup gone([&] { ran.push_back("gone"); });
    }
    ExitCleanup last([&] { ran.push_back("last"); });
    EXPECT_EQ(ExitCleanup::pending(), before + 2);
    ExitCleanup::runAll();
    ExitCleanup::runAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"last", "first"}));
    EXPECT_EQ(ExitCleanup::pending(), 0u);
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
        // Once EndChildNow has reaped it, its number may be anyone's.
        if (running())
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }
    // A child of ours that has not ended: reaped by EndChildNow, it is no
    // longer one of ours.
    bool running() const
    {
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

// Every signal that ends a process by default and can be caught.
struct EndingSignalCase {
    const char *name;
    int number;
};

const EndingSignalCase kEndingSignals[] = {
    {"Sigterm", SIGTERM}, {"Sigint", SIGINT},   {"Sighup", SIGHUP},   {"Sigquit", SIGQUIT},
    {"Sigpipe", SIGPIPE}, {"Sigalrm", SIGALRM}, {"Sigusr1", SIGUSR1}, {"Sigusr2", SIGUSR2},
    {"Sigxcpu", SIGXCPU}, {"Sigxfsz", SIGXFSZ}, {"Sigvtalrm", SIGVTALRM}, {"Sigprof", SIGPROF}};

void PrintTo(const EndingSignalCase &c, std::ostream *os) { *os << c.name; }

// `number` at its default action while the object lives, as a program
// started from a terminal has it; the action before comes back after.
class DefaultAction {
public:
    explicit DefaultAction(int number) : number_(number)
    {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(number_, &byDefault, &before_);
    }
    ~DefaultAction() { ::sigaction(number_, &before_, nullptr); }
    DefaultAction(const DefaultAction &) = delete;
    DefaultAction &operator=(const DefaultAction &) = delete;

private:
    int number_;
    struct sigaction before_ {};
};

// Processes events until `done` holds, at most `bound`; false when it never
// did.
bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds bound)
{
    QDeadlineTimer deadline(bound);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// How long a test waits for something that must not happen on the event
// loop.
constexpr auto kNothingMore = 300ms;

class EachEndingSignal : public ::testing::TestWithParam<EndingSignalCase> {};

TEST_P(EachEndingSignal, IsDeliveredOnTheEventLoopAndHoldsTheOthersOffInTheHandler)
{
    const int number = GetParam().number;
    const DefaultAction byDefault(number);
    EndingSignals endings;
    QSignalSpy requested(&endings, &EndingSignals::endRequested);
    ::raise(number);
    EXPECT_EQ(endings.received(), number);
    ASSERT_TRUE(spinUntil([&] { return requested.count() > 0; }, 5s));
    EXPECT_EQ(requested.at(0).at(0).toInt(), number);

    struct sigaction installed {};
    ASSERT_EQ(::sigaction(number, nullptr, &installed), 0);
    for (const EndingSignalCase &other : kEndingSignals)
        EXPECT_EQ(::sigismember(&installed.sa_mask, other.number), 1) << other.name << " may interrupt the handler";
}

INSTANTIATE_TEST_SUITE_P(Signals, EachEndingSignal, ::testing::ValuesIn(kEndingSignals), frontendtest::NamedCase());

TEST(Signals, FirstOneIsDeliveredOnTheEventLoopOnce)
{
    const DefaultAction hup(SIGHUP), term(SIGTERM);
    EndingSignals endings;
    QSignalSpy requested(&endings, &EndingSignals::endRequested);
    EXPECT_EQ(endings.received(), 0);
    ::raise(SIGHUP);
    EXPECT_EQ(endings.received(), SIGHUP);
    EXPECT_EQ(requested.count(), 0) << "emitted inside the handler";
    ASSERT_TRUE(spinUntil([&] { return requested.count() > 0; }, 5s));
    ::raise(SIGTERM);
    EXPECT_FALSE(spinUntil([&] { return requested.count() > 1; }, kNothingMore));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), SIGHUP);
    EXPECT_EQ(endings.received(), SIGHUP);
}

TEST(Signals, IgnoredOneStaysIgnoredAndActionsComeBack)
{
    struct sigaction ignore {}, before {}, after {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGINT, &ignore, nullptr), 0);
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        EndingSignals endings;
        QSignalSpy requested(&endings, &EndingSignals::endRequested);
        ::raise(SIGINT);
        EXPECT_FALSE(spinUntil([&] { return requested.count() > 0; }, kNothingMore));
        EXPECT_EQ(endings.received(), 0);
        endings.endAsReceived();  // nothing arrived: returns
    }
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    ::signal(SIGINT, SIG_DFL);
}

// The bits of one "Sig...:" line of /proc/PID/status, by signal number.
bool statusMaskHas(const QByteArray &status, const QByteArray &field, int number)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(field + ':'))
            return (line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
    ADD_FAILURE() << "no " << field.constData() << " line";
    return true;
}

// A launcher or service wrapper may start the front end with SIGTERM ignored
// and blocked; its children must still be ended by their parent-death signal.
TEST(TieToFrontEnd, ChildStartsWithSigtermAtItsDefaultActionAndUnblocked)
{
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &ignore, &before), 0);
    sigset_t term, maskBefore;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(::sigprocmask(SIG_BLOCK, &term, &maskBefore), 0);

    QProcess child;
    TieToFrontEnd(child);
    child.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    const bool ended = child.waitForFinished(10000);

    ::sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
    ::sigaction(SIGTERM, &before, nullptr);
    ASSERT_TRUE(ended);
    const QByteArray status = child.readAllStandardOutput();
    EXPECT_FALSE(statusMaskHas(status, "SigIgn", SIGTERM)) << "ignored";
    EXPECT_FALSE(statusMaskHas(status, "SigBlk", SIGTERM)) << "blocked";
}

}  // namespace
