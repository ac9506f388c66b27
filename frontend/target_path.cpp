/*
 * Works out where a workbook is written and whether that would overwrite the added PDF.
 * PlanTargetPath picks the folder by mode, creating a missing custom one, and appends
 * WorkbookFileName's name. TargetIsAddedFile compares cleaned absolute paths first, then device
 * and inode.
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
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.tar.pdf" gives "a.tar.xls", and ".pdf" gives ".xls".
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".xls");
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
        folder = WithTrailingSlash(plan.outPathText);
        if (!QFileInfo(folder).isDir()) {
            // QDir::mkdir makes one level only; a failure is recorded here and not reported.
            plan.folderExists = QDir().mkdir(folder);
            plan.outPathText = folder;
        }
    }
    plan.targetPath = folder + WorkbookFileName(request.sourcePath);
    return plan;
}

bool TargetIsAddedFile(const QString &targetPath, const QString &addedPath)
{
    if (QDir::cleanPath(QDir::current().absoluteFilePath(targetPath))
        == QDir::cleanPath(QDir::current().absoluteFilePath(addedPath)))
        return true;
    struct stat target {}, added {};
    return ::stat(QFile::encodeName(targetPath).constData(), &target) == 0
           && ::stat(QFile::encodeName(addedPath).constData(), &added) == 0 && target.st_dev == added.st_dev
           && target.st_ino == added.st_ino;
}
