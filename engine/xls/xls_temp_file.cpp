#include "xls_temp_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Room left for the temporary name's prefix and suffix within a file-name
// component (255 bytes on the usual file systems).
constexpr std::size_t max_temp_base = 200;

// The catchable signals that end a run from outside it by default: the
// terminal's and kill's, a reader gone from a pipe, the timers, the user
// signals and the CPU and file-size limits. Not here: those of a fault in the
// process itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
// and the rarer ending ones (SIGPOLL, SIGPWR, SIGSTKFLT, real-time signals).
const int guarded_signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
                               SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr int guarded_count = sizeof guarded_signals / sizeof guarded_signals[0];

// What the signal handler reads. A path longer than this cannot be opened
// anyway (PATH_MAX is 4096 on Linux).
char guarded_path[4096 + 1];
volatile sig_atomic_t guarding = 0;
struct sigaction previous_actions[guarded_count];
bool installed[guarded_count];

sigset_t guarded_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : guarded_signals)
        sigaddset(&set, sig);
    return set;
}

// Holds the guarded signals off for its lifetime.
class signals_held {
public:
    signals_held()
    {
        const sigset_t set = guarded_set();
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~signals_held() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    signals_held(const signals_held &) = delete;
    signals_held &operator=(const signals_held &) = delete;

private:
    sigset_t saved_;
};

extern "C" void remove_and_end(int sig, siginfo_t *info, void *)
{
    // The kernel reports a passed file-size limit as sent by the process
    // itself; the write then fails and the file goes the ordinary way.
    if (sig == SIGXFSZ && info && info->si_pid == getpid())
        return;
    const int saved_errno = errno;
    if (guarding)
        unlink(guarded_path);
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    errno = saved_errno;
}

// Installs the handler on every guarded signal still at its default action.
void install_handlers()
{
    for (int i = 0; i < guarded_count; ++i) {
        installed[i] = false;
        struct sigaction current;
        if (sigaction(guarded_signals[i], nullptr, &current) != 0)
            continue;
        const bool default_action = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
        if (!default_action)
            continue;
        struct sigaction ours;
        std::memset(&ours, 0, sizeof ours);
        ours.sa_sigaction = remove_and_end;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        ours.sa_mask = guarded_set();
        installed[i] = sigaction(guarded_signals[i], &ours, &previous_actions[i]) == 0;
    }
}

void restore_handlers()
{
    for (int i = 0; i < guarded_count; ++i)
        if (installed[i]) {
            sigaction(guarded_signals[i], &previous_actions[i], nullptr);
            installed[i] = false;
        }
}

// The mode a new file of the process would get.
mode_t creation_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

xls_temp_file::xls_temp_file(const std::string &destination) : destination_(destination)
{
    const std::string::size_type slash = destination.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    const std::string base =
        (slash == std::string::npos ? destination : destination.substr(slash + 1)).substr(0, max_temp_base);
    std::string name = folder + "." + base + ".XXXXXX";

    int fd = -1;
    if (!guarding && name.size() < sizeof guarded_path) {
        // Made and registered with the signals held off, so that none finds
        // the file made but not yet known to the handler.
        const signals_held held;
        std::memcpy(guarded_path, name.c_str(), name.size() + 1);
        fd = mkstemp(guarded_path);
        if (fd >= 0) {
            name = guarded_path;
            guarding = 1;
            guarded_ = true;
            install_handlers();
        }
    } else {
        fd = mkstemp(&name[0]);
    }
    if (fd < 0)
        return;
    if (::close(fd) != 0) {
        unlink(name.c_str());
        if (guarded_) {
            const signals_held held;
            guarding = 0;
            restore_handlers();
            guarded_ = false;
        }
        return;
    }
    name_ = name;
}

xls_temp_file::~xls_temp_file()
{
    const signals_held held;
    if (!name_.empty())
        unlink(name_.c_str());
    if (guarded_) {
        guarding = 0;
        restore_handlers();
    }
}

bool xls_temp_file::commit()
{
    if (name_.empty())
        return false;
    struct stat st;
    mode_t mode = creation_mode();
    if (stat(destination_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Owner and group first: changing them clears set-id bits.
        const bool same_owner =
            geteuid() == 0 ? chown(name_.c_str(), st.st_uid, st.st_gid) == 0 : st.st_uid == geteuid();
        // Set-id bits only where they mean what they meant before.
        mode = st.st_mode & (same_owner ? 07777 : 0777);
    }
    if (chmod(name_.c_str(), mode) != 0)
        return false;
    return move_into_place(true);
}

bool xls_temp_file::commit_new()
{
    if (name_.empty() || chmod(name_.c_str(), creation_mode()) != 0)
        return false;
    return move_into_place(false);
}

bool xls_temp_file::move_into_place(bool replace)
{
    const signals_held held;
    bool moved = false;
    if (replace) {
        moved = std::rename(name_.c_str(), destination_.c_str()) == 0;
    } else if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, destination_.c_str(), RENAME_NOREPLACE) == 0) {
        moved = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot rename without replacing: a second link
        // is made just as atomically.
        moved = link(name_.c_str(), destination_.c_str()) == 0;
        if (moved)
            unlink(name_.c_str());
    }
    if (!moved)
        return false;
    name_.clear();
    if (guarded_) {
        guarding = 0;
        restore_handlers();
        guarded_ = false;
    }
    return true;
}

bool xls_temp_file::can_replace(const std::string &destination)
{
    if (!xls_temp_file(destination).created())
        return false;
    const std::string::size_type slash = destination.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : destination.substr(0, slash);
    struct stat dir, file;
    if (geteuid() == 0 || stat(folder.c_str(), &dir) != 0 || !(dir.st_mode & S_ISVTX))
        return true;
    if (lstat(destination.c_str(), &file) != 0)
        return true;
    return file.st_uid == geteuid() || dir.st_uid == geteuid();
}
