/*
 * Tells whether a folder sits on an optical disc. It uses the installed test when there is one,
 * else the mount's file system type.
 */
#include "cdrom_folder.h"

#include <QStorageInfo>

#include <utility>

namespace {

CdRomTest installedTest;

}  // namespace

bool IsOnOpticalDisc(const QString &folder)
{
    const QStorageInfo storage(folder);
    // A path QStorageInfo cannot resolve counts as not on a disc.
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType();
    return type == "iso9660" || type == "udf";
}

bool IsCdRomFolder(const QString &folder)
{
    return installedTest ? installedTest(folder) : IsOnOpticalDisc(folder);
}

CdRomTest installCdRomTest(CdRomTest test)
{
    return std::exchange(installedTest, std::move(test));
}
