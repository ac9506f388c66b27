/*
 * Turns the ending signals into one Qt signal on the GUI thread through a pipe. The constructor
 * makes a non-blocking pipe, watches its read end and installs onSignal for each listed signal not
 * already ignored. onSignal records the first number and writes a byte. readPipe drains the pipe
 * and emits endRequested once. The state is file-wide, and the destructor puts the previous
 * actions back.
 */
#include "ending_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
                            SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr size_t kSignalCount = std::size(kSignals);

int pipeEnds[2] = {-1, -1};
pid_t handlingProcess = 0;
// The handler may run on any of the program's threads, two at once.
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler sets it");
struct sigaction previous[kSignalCount];
bool installed[kSignalCount];

void onSignal(int number)
{
    // A child between its fork and its exec still has this handler.
    if (::getpid() != handlingProcess)
        return;
    const int savedErrno = errno;
    int none = 0;
    // With none at 0 the exchange succeeds only while nothing is recorded, so after SIGTERM a
    // later SIGINT leaves SIGTERM as the received signal.
    firstSignal.compare_exchange_strong(none, number);
    const char byte = static_cast<char>(number);
    // The pipe is non-blocking, so when the pipe is full the write fails instead of hanging the
    // handler; the byte is only a wake-up, and the number is read from firstSignal.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

EndingSignals::EndingSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    handlingProcess = ::getpid();
    firstSignal = 0;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndingSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignalCount; ++i) {
        // A signal that is ignored, or whose query or install fails, stays unmarked and is never
        // restored.
        installed[i] = ::sigaction(kSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN
                       && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

EndingSignals::~EndingSignals()
{
    if (!notifier_)
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        if (installed[i])
            ::sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int EndingSignals::received() const
{
    return firstSignal;
}

void EndingSignals::endAsReceived() const
{
    const int number = firstSignal;
    if (number == 0)
        return;
    ::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

void EndingSignals::readPipe()
{
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so one activation takes the bytes of several
    // signals.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (firstSignal != 0 && !emitted_) {
        emitted_ = true;
        emit endRequested(firstSignal);
    }
}
