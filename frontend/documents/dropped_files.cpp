/*
 * Keeps only the local paths among the dropped URLs, then accepts a path only when QFileInfo finds
 * a file with a "pdf" suffix in any letter case.
 */
#include "dropped_files.h"

#include <QFileInfo>

QStringList DroppedLocalPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

bool TakesDroppedFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}
