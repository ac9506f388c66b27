/*
 * Implements the shared helpers. The boxes and the folder browser forward to whichever seam
 * modal_ui currently has installed, and the path helpers normalise folders to a trailing slash.
 * The only state is the busy counter. Qt's override cursors stack, so the counter pushes one wait
 * cursor for the outermost BeginBusy and pops it at the matching EndBusy.
 */
#include "untCommon.h"

#include "modal_ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

constexpr char DocumentsSubfolder[] = "Quorvin PDF to Excel";

// How many BeginBusy calls are not yet matched by EndBusy.
int BusyCount = 0;

}  // namespace

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int MsgBox(const QString &text, TMsgKind kind)
{
    return messageSink().message(text, kind, QString::fromLatin1(ApplicationTitle));
}

bool ConfirmBox(const QString &text, const QString &caption)
{
    return messageSink().confirm(text, caption);
}

bool SelectFolder(const QString &title, QString &folder)
{
    // A missing or non-folder preselection is dropped, so the picker gets an existing absolute
    // folder or nothing, as FolderPicker::pick expects.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder.clear();
    else
        folder = QDir(folder).absolutePath();

    const std::optional<QString> chosen = folderPicker().pick(title, folder);
    // An empty answer counts as a cancel; `folder` then keeps the normalised value set above.
    if (!chosen || chosen->isEmpty())
        return false;
    folder = WithTrailingSlash(*chosen);
    return true;
}

QString GetDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The inner WithTrailingSlash joins the documents folder and the subfolder with exactly one
    // separator; the outer one makes the result end in "/".
    const QString folder = WithTrailingSlash(WithTrailingSlash(documents) + DocumentsSubfolder);
    QDir().mkpath(folder);
    return folder;
}

void BeginBusy()
{
    if (BusyCount == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ++BusyCount;
}

void EndBusy()
{
    --BusyCount;
    if (BusyCount == 0)
        QApplication::restoreOverrideCursor();
}

QString FormatFileSize(std::int64_t size)
{
    constexpr std::int64_t kilo = std::int64_t{1} << 10;
    constexpr std::int64_t mega = std::int64_t{1} << 20;
    constexpr std::int64_t giga = std::int64_t{1} << 30;

    // Example: 1023 gives "1023B" with no space. 1536 is below one MiB, so 1536/1024 = 1.5 gives
    // "1.50 KB" in an English locale. Sizes of a GiB or more stay in GB, so 5 TiB gives "5,120.00
    // GB".
    if (size < kilo)
        return QString::number(size) + QLatin1Char('B');
    double quotient;
    const char *unit;
    if (size < mega) {
        quotient = double(size) / double(kilo);
        unit = " KB";
    } else if (size < giga) {
        quotient = double(size) / double(mega);
        unit = " MB";
    } else {
        quotient = double(size) / double(giga);
        unit = " GB";
    }
    // QLocale() follows the user's locale, thousands separators included.
    return QLocale().toString(quotient, 'f', 2) + QLatin1String(unit);
}
