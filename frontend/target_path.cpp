#include "target_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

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
        folder = withTrailingSlash(request.sourceFolder);
    } else {
        if (plan.outPathText.isEmpty())
            plan.outPathText = request.documentsFolder;
        folder = withTrailingSlash(plan.outPathText);
        if (!QFileInfo(folder).isDir()) {
            plan.folderExists = QDir().mkdir(folder);
            plan.outPathText = folder;
        }
    }
    plan.targetPath = folder + WorkbookFileName(request.sourcePath);
    return plan;
}
