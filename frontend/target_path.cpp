#include "target_path.h"

#include "untCommon.h"

#include <QDir>
#include <QFileInfo>

QString WorkbookFileName(const QString &sourcePath)
{
    const QString name = QFileInfo(sourcePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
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
            plan.folderExists = QDir().mkdir(folder);
            plan.outPathText = folder;
        }
    }
    plan.targetPath = folder + WorkbookFileName(request.sourcePath);
    return plan;
}
