/*
 * Sends descriptor 2 to the null device while a guard lives, and keeps a duplicate of the real
 * standard error in a file-scope descriptor that tk_error_line writes to directly. Construction
 * saves and redirects, and destruction restores and closes the duplicate. Because that shared
 * descriptor is set, a second guard does nothing.
 */
#include "tk_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The real standard error while a guard lives, else -1.
int real_stderr = -1;

}  // namespace

tk_quiet_stderr::tk_quiet_stderr() {
    if (real_stderr >= 0) return;
    std::fflush(stderr);
    const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_device < 0) return;
    // Duplicated at 3 or above, so the saved copy never lands on descriptor 0, 1 or 2.
    real_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    // When descriptor 2 was closed, open already returned 2 itself, so nothing is moved or closed.
    if (null_device != STDERR_FILENO) {
        dup2(null_device, STDERR_FILENO);
        ::close(null_device);
    }
}

tk_quiet_stderr::~tk_quiet_stderr() {
    if (real_stderr < 0) return;
    std::fflush(stderr);
    dup2(real_stderr, STDERR_FILENO);
    ::close(real_stderr);
    real_stderr = -1;
}

void tk_error_line(const std::string &text) {
    const std::string line = text + "\n";
    const int fd = real_stderr >= 0 ? real_stderr : STDERR_FILENO;
    std::fflush(stderr);
    // write may take only part of the line: the loop resumes at `done`, retries on EINTR and drops
    // the rest on any other failure.
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
