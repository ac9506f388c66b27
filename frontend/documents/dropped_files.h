// Which of the files dropped on the document list the list takes: existing
// files (a link to one counts) whose extension is ".pdf" in any letter case.
// Folders, missing names and other files are passed over without a word.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The local paths among the dropped addresses, in drop order.
QStringList DroppedLocalPaths(const QList<QUrl> &urls);

// Whether the list takes the dropped `path`, judged when it comes to be added.
bool TakesDroppedFile(const QString &path);
