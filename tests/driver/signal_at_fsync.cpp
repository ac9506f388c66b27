// Preloaded into the engine by the interruption tests. When the variable
// QTEST_SIGNAL_AT_FSYNC holds a signal number, every fsync() (the engine
// makes one, on its finished temporary workbook, before renaming it over the
// destination) first has another process send that signal to the engine and
// waits until it was sent, so the signal arrives while the temporary file
// exists. Nothing else changes.
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
    using fsync_fn = int (*)(int);
    static const fsync_fn real = reinterpret_cast<fsync_fn>(dlsym(RTLD_NEXT, "fsync"));
    if (const char *number = std::getenv("QTEST_SIGNAL_AT_FSYNC")) {
        const pid_t engine = getpid();
        const pid_t sender = fork();
        if (sender == 0) {
            kill(engine, std::atoi(number));
            _exit(0);
        }
        if (sender > 0)
            while (waitpid(sender, nullptr, 0) < 0) {
            }
    }
    return real ? real(fd) : -1;
}
