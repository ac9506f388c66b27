/*
 * Reads and writes the front end's INI settings through a fresh QSettings on each call, so every
 * read sees the file as it is now and write() merges into whatever else the file holds.
 * OptionsPathFor picks the file's location once, before an OptionsFile is made; the object keeps
 * only that path.
 */
#include "options_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace {

constexpr char FileName[] = "Tabulark.ini";
// Keys of section "Options", as QSettings names them.
constexpr char RecentOutputFolderKey[] = "Options/RecentOutputFolder";
constexpr char OutputToSamePathKey[] = "Options/OutputToSamePath";

}  // namespace

OptionsFile::OptionsFile(QString path) : path_(std::move(path)) {}

QString OptionsFile::recentOutputFolder(const QString &fallback) const
{
    const QSettings options(path_, QSettings::IniFormat);
    // An absent key and one stored empty both give an empty string here, so both yield the
    // fallback.
    const QString folder = options.value(QLatin1String(RecentOutputFolderKey)).toString();
    return folder.isEmpty() ? fallback : folder;
}

bool OptionsFile::outputToSamePath() const
{
    const QSettings options(path_, QSettings::IniFormat);
    bool isNumber = false;
    // Read as text and then parsed: "1" gives true, "2" parses but is not 1, and "on" or an empty
    // value fail to parse, so both give false.
    const int flag = options.value(QLatin1String(OutputToSamePathKey)).toString().toInt(&isNumber);
    return isNumber && flag == 1;
}

bool OptionsFile::write(bool outputToSamePath, const QString &recentOutputFolder) const
{
    QSettings options(path_, QSettings::IniFormat);
    // Stored as 1 or 0, which outputToSamePath() reads back through its toInt path.
    options.setValue(QLatin1String(OutputToSamePathKey), outputToSamePath ? 1 : 0);
    options.setValue(QLatin1String(RecentOutputFolderKey), recentOutputFolder);
    // sync() writes now, so status() reports this write rather than a later flush when the object
    // is destroyed.
    options.sync();
    // A file that did not parse cleanly is still rewritten; only a failed
    // write counts.
    return options.status() != QSettings::AccessError;
}

QString OptionsPathFor(const QString &programFolder)
{
    const QFileInfo folder(programFolder);
    // The program's own folder is used when it is writable; an install folder the user cannot
    // write sends the file to the per-user configuration location.
    if (folder.isDir() && folder.isWritable())
        return QDir(programFolder).absoluteFilePath(QLatin1String(FileName));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config).absoluteFilePath(QLatin1String(FileName));
}

QString DefaultOptionsPath()
{
    return OptionsPathFor(QCoreApplication::applicationDirPath());
}
