#include "child_ending.h"

#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace {

// A pid that is our child and has not been reaped yet; `ended` tells whether
// it has already exited.
bool isOwnChild(pid_t pid, bool &ended)
{
    siginfo_t info{};
    // __WALL: Qt may start children that report their end by another signal.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0)
        return false;
    ended = info.si_pid == pid;
    return true;
}

bool reaped(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG | __WALL) != 0;
}

}  // namespace

void TieToFrontEnd(QProcess &child)
{
    const pid_t frontEnd = ::getpid();
    // Runs in the child between fork and exec: async-signal-safe calls only.
    child.setChildProcessModifier([frontEnd] {
        // A front end started with SIGTERM ignored or blocked would pass that
        // on, and the child would never see its parent-death signal.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(SIGTERM, &byDefault, nullptr);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        ::sigprocmask(SIG_UNBLOCK, &term, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != frontEnd)
            ::_exit(127);
    });
}

void EndChildNow(qint64 pid, std::chrono::milliseconds grace)
{
    const auto child = static_cast<pid_t>(pid);
    bool ended = false;
    if (child <= 0 || !isOwnChild(child, ended))
        return;
    if (!ended) {
        ::kill(child, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (!reaped(child)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(child, SIGKILL);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::waitpid(child, nullptr, __WALL);
}
