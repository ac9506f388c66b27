#include "temp_folder.h"

#include "engine_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

const char *const PrivateTempFolder::invalidTempPathMessage = "GetTempPath: Invalid temp path";

namespace {

const char *const folderPrefix = "{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-";
const char *const folderTemplate = "/{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-XXXXXX";
const char *const copyFolderTemplate = "/copy-XXXXXX";
const char *const lockName = "lock";
// mkdtemp's random suffix: six letters or digits.
constexpr size_t suffixLength = 6;

// A new folder, mode 0700, named from `templ` under `parent`; empty on
// failure.
QString makeUniqueFolder(const QString &parent, const char *templ)
{
    QByteArray name = QFile::encodeName(parent) + templ;
    if (!::mkdtemp(name.data())) return QString();
    return QFile::decodeName(name);
}

// Deletes every entry of the folder open as `dirFd` (which this takes over),
// emptying sub-folders first, but the entry named `keep` when given. A link
// is removed as a link: only a real folder is opened, so a link's target
// survives.
void removeContents(int dirFd, const char *keep = nullptr)
{
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0
            && !(keep && std::strcmp(entry->d_name, keep) == 0))
            names.emplace_back(entry->d_name);
    }
    const int fd = ::dirfd(dir);
    for (const std::string &name : names) {
        if (::unlinkat(fd, name.c_str(), 0) == 0) continue;
        const int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        removeContents(sub);
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the lock of the folder open as `dirFd`: the file "lock" in it, made
// when missing (exclusively when `create`), a regular file of this user, not
// a link. The lock is only good while that file is still the one named
// "lock" there: a front end sweeping the folder away may have removed it
// between our open and our flock. The lock's descriptor, or -1.
int takeLock(int dirFd, bool create)
{
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (create ? O_EXCL : 0);
    const int fd = ::openat(dirFd, lockName, flags, 0600);
    if (fd < 0) return -1;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, lockName, &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(opened, named))
        return fd;
    ::close(fd);
    return -1;
}

bool isOurFolderName(const char *name)
{
    const size_t prefix = std::strlen(folderPrefix);
    if (std::strncmp(name, folderPrefix, prefix) != 0 || std::strlen(name) != prefix + suffixLength) return false;
    for (const char *c = name + prefix; *c; ++c)
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

// Removes the entry `name` of the folder open as `baseFd` when it is a
// folder of this user whose lock nobody holds, taking the lock first so that
// no front end starts using it meanwhile.
void removeIfStale(int baseFd, const char *name)
{
    const int dirFd = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return;
    struct stat st {};
    const int lock = ::fstat(dirFd, &st) == 0 && st.st_uid == ::geteuid() ? takeLock(dirFd, false) : -1;
    if (lock >= 0) {
        removeContents(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
        ::unlinkat(baseFd, name, AT_REMOVEDIR);
        ::close(lock);
    }
    ::close(dirFd);
}

}  // namespace

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(QDir::tempPath()) {}

PrivateTempFolder::PrivateTempFolder(const QString &tempPath) : base(tempPath) {}

PrivateTempFolder::~PrivateTempFolder()
{
    remove();
}

void PrivateTempFolder::remove()
{
    if (folder.isEmpty()) return;
    clear();
    const QByteArray name = QFile::encodeName(folder);
    ::unlink((name + '/' + lockName).constData());
    ::rmdir(name.constData());
    ::close(lockFd);
    lockFd = -1;
    folder.clear();
}

bool PrivateTempFolder::tempPathUsable() const
{
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) return false;
    const QByteArray name = QFile::encodeName(base);
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(name.constData(), W_OK | X_OK) == 0;
}

QString PrivateTempFolder::path()
{
    // An empty base would put the folder at the root of the file system.
    if (!folder.isEmpty() || !tempPathUsable()) return folder;
    // A front end sweeping stale folders at its start may take a folder made
    // the same instant, before its lock was held: then another is made.
    for (int attempt = 0; attempt < 3 && folder.isEmpty(); ++attempt) {
        const QString made = makeUniqueFolder(base, folderTemplate);
        if (made.isEmpty()) return folder;
        const QByteArray madeName = QFile::encodeName(made);
        const int dirFd = ::open(madeName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dirFd >= 0) {
            lockFd = takeLock(dirFd, true);
            // A lock file that could not be locked (no flock on this file
            // system) would keep the folder.
            if (lockFd < 0) ::unlinkat(dirFd, lockName, 0);
            ::close(dirFd);
        }
        if (lockFd >= 0)
            folder = made;
        else
            // Made by this call and held by nobody: where flock fails, no
            // sweep would ever take it.
            ::rmdir(madeName.constData());
    }
    if (!folder.isEmpty()) removalAtExit = std::make_unique<ExitCleanup>([this] { remove(); });
    return folder;
}

QString PrivateTempFolder::workingCopyPath(const QString &sourcePath)
{
    const QString fileName = QFileInfo(sourcePath).fileName();
    if (fileName.isEmpty() || path().isEmpty()) return QString();
    const QString copyFolder = makeUniqueFolder(folder, copyFolderTemplate);
    if (copyFolder.isEmpty()) return QString();
    return copyFolder + QLatin1Char('/') + fileName;
}

QString PrivateTempFolder::enginePath()
{
    if (path().isEmpty()) return QString();
    return folder + QLatin1Char('/') + EngineFileName();
}

void PrivateTempFolder::clear()
{
    if (folder.isEmpty()) return;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) removeContents(fd, lockName);
}

void PrivateTempFolder::removeStaleFolders() const
{
    if (!tempPathUsable()) return;
    const int baseFd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0) return;
    std::vector<std::string> names;
    if (DIR *dir = ::fdopendir(::fcntl(baseFd, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent *entry = ::readdir(dir))
            if (isOurFolderName(entry->d_name)) names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    for (const std::string &name : names)
        removeIfStale(baseFd, name.c_str());
    ::close(baseFd);
}
