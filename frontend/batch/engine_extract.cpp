/*
 * Copies the engine's bytes from a readable file into a scratch file beside the final name, makes
 * it runnable by its owner only, and renames it over the final name. The final path therefore
 * keeps what it held or becomes the complete new copy. copyInto reads chunks of up to 1 MiB, and
 * writeAll loops over short writes and retries those cut short by a signal. On any failure the
 * scratch file is removed and the failing step is reported with its system error.
 */
#include "engine_extract.h"

#include "untCommon.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 copyChunk = 1 << 20;
constexpr mode_t engineMode = 0700;

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies the source into the open file; empty on success, else why not.
QString copyInto(QFile &source, int fd)
{
    for (;;) {
        const QByteArray chunk = source.read(copyChunk);
        // An empty read ends the copy only at end of file; anywhere else it is a read error,
        // reported with Qt's message.
        if (chunk.isEmpty())
            return source.atEnd() ? QString() : source.errorString();
        if (!writeAll(fd, chunk.constData(), chunk.size()))
            return systemError("write");
    }
}

}  // namespace

QString EngineFileName()
{
    return QStringLiteral("quorvinconv");
}

QString CoreFileCorruptMessage()
{
    return QStringLiteral("Core file corrupt, Please re-install this application.");
}

ExtractResult ExtractResource(const QString &source, const QString &folder)
{
    ExtractResult result;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        result.error = input.errorString();
        return result;
    }
    // An empty image is rejected before anything is created in the folder.
    if (input.size() == 0) {
        result.error = QStringLiteral("the engine's image is empty");
        return result;
    }

    const QString enginePath = WithTrailingSlash(folder) + EngineFileName();
    QByteArray scratch = QFile::encodeName(enginePath + QStringLiteral(".XXXXXX"));
    // mkostemp creates the file exclusively, so nothing planted under the
    // scratch name is ever opened.
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = systemError("mkostemp");
        return result;
    }
    QString error = copyInto(input, fd);
    if (error.isEmpty() && ::fchmod(fd, engineMode) != 0)
        error = systemError("fchmod");
    // close runs even after an earlier error, but its message is used only when there is none yet,
    // so the first failure is the one reported.
    if (::close(fd) != 0 && error.isEmpty())
        error = systemError("close");
    // The rename runs only once the bytes and the mode are in place, and it replaces the final
    // name in a single step.
    if (error.isEmpty() && ::rename(scratch.constData(), QFile::encodeName(enginePath).constData()) != 0)
        error = systemError("rename");
    if (!error.isEmpty()) {
        ::unlink(scratch.constData());
        result.error = error;
        return result;
    }
    result.ok = true;
    result.enginePath = enginePath;
    return result;
}
