#include "temp_folder.h"

#include "engine_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

const char *const PrivateTempFolder::invalidTempPathMessage = "GetTempPath: Invalid temp path";

namespace {

const char *const folderTemplate = "/{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-XXXXXX";
const char *const copyFolderTemplate = "/copy-XXXXXX";

// A new folder, mode 0700, named from `templ` under `parent`; empty on
// failure.
QString makeUniqueFolder(const QString &parent, const char *templ)
{
    QByteArray name = QFile::encodeName(parent) + templ;
    if (!::mkdtemp(name.data())) return QString();
    return QFile::decodeName(name);
}

// Deletes every entry of the folder open as `dirFd` (which this takes over),
// emptying sub-folders first. A link is removed as a link: only a real folder
// is opened, so a link's target survives.
void removeContents(int dirFd)
{
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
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

}  // namespace

PrivateTempFolder::PrivateTempFolder() : PrivateTempFolder(QDir::tempPath()) {}

PrivateTempFolder::PrivateTempFolder(const QString &tempPath) : base(tempPath) {}

PrivateTempFolder::~PrivateTempFolder()
{
    if (folder.isEmpty()) return;
    clear();
    ::rmdir(QFile::encodeName(folder).constData());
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
    if (folder.isEmpty() && tempPathUsable()) folder = makeUniqueFolder(base, folderTemplate);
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
    if (fd >= 0) removeContents(fd);
}
