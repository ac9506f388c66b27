#include "engine_launch.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Linux 6.3 and later may make memory files unexecutable unless they ask for
// it; older kernels refuse the flag (EINVAL) and need none.
#ifndef MFD_EXEC
constexpr unsigned int MFD_EXEC = 0x0010U;
#endif

constexpr mode_t memoryEngineMode = 0500;

// Whether the kernel lets this process run the file at `path`: access() asks
// what exec would check, the mount's noexec flag included.
bool runnable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

bool copyWhole(int from, int to)
{
    for (;;) {
        const ssize_t n = ::sendfile(to, from, nullptr, 1 << 30);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// A sealed memory file holding the bytes of `file`, or -1.
int memoryCopyOf(const QString &file)
{
    const int source = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return -1;
    const unsigned int flags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
    int memory = ::memfd_create("quorvinconv", flags | MFD_EXEC);
    if (memory < 0 && errno == EINVAL)
        memory = ::memfd_create("quorvinconv", flags);
    const bool copied = memory >= 0 && copyWhole(source, memory) && ::fchmod(memory, memoryEngineMode) == 0;
    ::close(source);
    if (!copied) {
        if (memory >= 0)
            ::close(memory);
        return -1;
    }
    // Nothing changes the converter once it is checked; a kernel without
    // seals still runs it.
    ::fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return memory;
}

}  // namespace

EngineLaunch::EngineLaunch(const QString &writtenEngine, bool memoryAllowed)
{
    if (writtenEngine.isEmpty())
        return;
    if (runnable(writtenEngine)) {
        program_ = writtenEngine;
        return;
    }
    if (!memoryAllowed)
        return;
    memoryFd_ = memoryCopyOf(writtenEngine);
    if (memoryFd_ < 0)
        return;
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(memoryFd_);
    if (runnable(path)) {
        program_ = path;
        return;
    }
    ::close(memoryFd_);
    memoryFd_ = -1;
}

EngineLaunch::~EngineLaunch()
{
    if (memoryFd_ >= 0)
        ::close(memoryFd_);
}

QString EngineCannotRunMessage(const QString &tempFolder)
{
    return QStringLiteral("The converter cannot be run from the temporary folder \"%1\". "
                          "The temporary folder must allow running programs.")
        .arg(tempFolder);
}
