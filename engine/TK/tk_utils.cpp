/*
 * Small file-system and text helpers. tk_get_exe_path reads the /proc/self/exe link, and
 * tk_get_exe_dir parses that path with tk_fname. The program's folder then serves as the default
 * for an empty path in tk_is_path_exist and tk_dir_changer. Trimming strips only the space
 * character, and each helper traces its argument, which costs one test when no tracer lives.
 */
#include "tk_utils.h"

#include "tk_exception.h"
#include "tk_fname.h"
#include "tk_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

bool tk_is_file_exist(const std::string &path, int mode) {
    tk_trace(1, "tk_is_file_exist(%s)", path.c_str());
    // Non-blocking, so that a FIFO or a device never hangs the engine; only
    // a regular file counts as a file.
    const int flags = (mode == tk_access_read_write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // An empty path is never opened and reports false.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), flags);
    bool regular = false;
    if (fd >= 0) {
        struct stat st {};
        regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
    }
    if (!regular) tk_trace(1, "File not exists!");
    return regular;
}

bool tk_is_path_exist(const std::string &path) {
    tk_trace(1, "tk_is_path_exist(%s)", path.c_str());
    // Asked of the file system instead of entering the folder and coming
    // back: same answer, and the current folder is never touched.
    const std::string folder = path.empty() ? tk_get_exe_dir() : path;
    struct stat st {};
    // Entering a folder needs execute permission, so a folder without it gives false.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), X_OK) == 0;
}

std::string tk_ltrim(const std::string &text) {
    tk_trace(1, "tk_ltrim(%s)", text.c_str());
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string tk_rtrim(const std::string &text) {
    tk_trace(1, "tk_rtrim(%s)", text.c_str());
    if (text.empty()) return text;
    const size_t last = text.find_last_not_of(' ');
    // Only spaces: for example, "   " gives "", while "  a " gives "  a".
    if (last == std::string::npos) {
        tk_trace(1, "Special processing for all-spaces-string");
        return std::string();
    }
    return text.substr(0, last + 1);
}

// Right side first, then left: "  a b  " gives "a b".
std::string tk_trim(const std::string &text) { return tk_ltrim(tk_rtrim(text)); }

std::string tk_get_exe_path() {
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        // A failed readlink or an empty link target both raise.
        if (n <= 0) throw tk_mail_assertion("tk_utils.cpp", 82);
        // A result that fills the buffer may be cut: read again, larger.
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::string tk_get_exe_dir() { return tk_fname(tk_get_exe_path()).drive_dir(); }

tk_dir_changer::tk_dir_changer(const std::string &folder) {
    change(folder.empty() ? tk_get_exe_dir() : folder);
}

void tk_dir_changer::change(const std::string &folder) {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        // On any other getcwd error, `changed` is false, saved_dir keeps its earlier value and no
        // chdir is tried.
        if (errno != ERANGE) {
            changed = false;
            return;
        }
        buf.resize(buf.size() * 2);
    }
    saved_dir = buf.data();
    // saved_dir is updated even when chdir then fails.
    changed = ::chdir(folder.c_str()) == 0;
}

std::vector<std::string> tk_split(const std::string &text, char delim) {
    std::vector<std::string> items;
    // find returns npos when there is no NUL, and substr(0, npos) keeps the whole text.
    const std::string walked = text.substr(0, text.find('\0'));
    if (walked.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t end = walked.find(delim, start);
        // The piece after the last delimiter is always pushed, so "a," gives "a" and "".
        if (end == std::string::npos) {
            items.push_back(walked.substr(start));
            return items;
        }
        items.push_back(walked.substr(start, end - start));
        start = end + 1;
    }
}
