/*
 * Works out where each row's workbook is written. PlanTargetPath picks a folder by output mode and
 * appends the name WorkbookFileName derives from the source. SamePathOrFile decides whether two
 * paths name one file, and both TargetIsAddedFile and BatchWorkbooks rely on it. Each written
 * workbook must be passed to add, so that unclaimedPath steers later rows to numbered names.
 */
#include "target_path.h"

#include "untCommon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString WorkbookFileName(const QString &sourcePath)
{
    const QString name = QFileInfo(sourcePath).fileName();
    // Only the last dot counts, so "a.tar.pdf" gives "a.tar.xls". A name such as ".pdf", whose dot
    // is first, gives ".xls".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".xls");
}

QString OutputFolderPath(const QString &typed)
{
    if (typed.isEmpty() || QDir::isAbsolutePath(typed))
        return typed;
    const QString home = QDir::homePath();
    if (typed == QLatin1String("~"))
        return home;
    // A leading "~/" is dropped before joining, so "~/out" and "out" name the same folder under
    // home.
    return WithTrailingSlash(home) + (typed.startsWith(QLatin1String("~/")) ? typed.mid(2) : typed);
}

TargetPlan PlanTargetPath(const TargetRequest &request)
{
    TargetPlan plan;
    plan.outPathText = request.outPathText;
    QString folder;
    if (request.mode == OutputMode::SamePath) {
        folder = WithTrailingSlash(request.sourceFolder);
    } else {
        if (plan.outPathText.isEmpty())
            plan.outPathText = request.documentsFolder;
        plan.outPathText = OutputFolderPath(plan.outPathText);
        folder = WithTrailingSlash(plan.outPathText);
        // mkdir makes one level only. When it fails, folderExists is false, but the target path is
        // still built and the engine does the refusing.
        if (!QFileInfo(folder).isDir()) {
            plan.folderExists = QDir().mkdir(folder);
            plan.outPathText = folder;
        }
    }
    plan.targetPath = folder + WorkbookFileName(request.sourcePath);
    return plan;
}

bool TargetIsAddedFile(const QString &targetPath, const QString &addedPath)
{
    return SamePathOrFile(targetPath, addedPath);
}

bool SamePathOrFile(const QString &a, const QString &b)
{
    // Relative paths resolve against the current folder here, not home. The cleaned-text match
    // holds even when neither file exists.
    if (QDir::cleanPath(QDir::current().absoluteFilePath(a)) == QDir::cleanPath(QDir::current().absoluteFilePath(b)))
        return true;
    // The inode test needs both files to exist, so a missing path can only match by text.
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

QString BatchWorkbooks::unclaimedPath(const QString &planned) const
{
    if (!written(planned))
        return planned;
    const qsizetype dot = planned.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name is no extension. "/a.b/report" becomes "/a.b/report (2)", and
    // "/x/r.xls" becomes "/x/r (2).xls".
    const bool hasExtension = dot > planned.lastIndexOf(QLatin1Char('/'));
    const QString stem = hasExtension ? planned.left(dot) : planned;
    const QString extension = hasExtension ? planned.mid(dot) : QString();
    // The batch wrote finitely many names, so a free one comes.
    for (int number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem, QString::number(number), extension);
        if (!written(candidate))
            return candidate;
    }
}

void BatchWorkbooks::add(const QString &path)
{
    paths_.append(path);
}

bool BatchWorkbooks::written(const QString &path) const
{
    for (const QString &earlier : paths_)
        if (SamePathOrFile(path, earlier))
            return true;
    return false;
}
