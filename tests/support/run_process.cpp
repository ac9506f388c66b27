/*
 * Runs a command as a child process and collects its output, plus small file helpers for tests.
 * run_process forks, points the child's standard input at /dev/null and its output and error at
 * two pipes, then polls both pipes until each reaches end of file or the deadline passes, at which
 * point the child is killed. It always reaps the child with waitpid and reports the exit code or
 * the ending signal. temp_dir makes a unique folder with mkdtemp and, when destroyed, first calls
 * keep_workbooks_of on it and then deletes it.
 */
#include "run_process.h"

#include "kept_workbooks.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

process_result run_process(const std::vector<std::string> &argv, double timeout_seconds,
                           const std::string &working_dir) {
    process_result result;
    int out_pipe[2], err_pipe[2];
    // Both pipes are made before fork so the child inherits their write ends.
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // A failed chdir and a failed exec both end the child with 127, so the caller sees
        // exit_code 127 for either.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
        std::vector<char *> args;
        // execvp needs a null-terminated array of char pointers; the strings in argv outlive the
        // call.
        for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent drops its own write ends; if it kept them, read would never return 0 and the loop
    // would not end.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // The timeout becomes whole milliseconds, e.g. 2.5 seconds gives 2500.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeout_seconds * 1000));
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_fds = 2;
    char buf[65536];
    while (open_fds > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
        // On timeout the loop stops at once; pipes still open are closed below.
        if (left <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        // A failed poll, such as one interrupted by a signal, is retried with the remaining time
        // worked out again.
        if (poll(fds, 2, static_cast<int>(left)) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR are read too, so a closed pipe yields 0 and is retired; poll
            // skips entries whose fd is -1.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
            }
        }
    }
    for (auto &f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    // waitpid also reaps a killed child; exit_code stays -1 when a signal ended it.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

temp_dir::temp_dir() {
    // mkdtemp replaces the XXXXXX in place, which is why a writable buffer is passed.
    std::string pattern = (std::filesystem::temp_directory_path() / "qtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
}

temp_dir::~temp_dir() {
    keep_workbooks_of(dir);
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(dir, ec);
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after writing, so a failed open or a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
