// Writing the engine out of the front end before a batch.
//
// The engine is written fresh for every batch into the folder given (the
// front end's private temporary folder) as "quorvinconv", mode 0700. An entry
// of that name already there is never run or written through: the new file is
// made under a fresh name beside it and renamed over it, which replaces a
// stale file or a planted link without touching what the link points to.
#pragma once

#include <QString>

struct ExtractResult {
    bool ok = false;
    QString enginePath;  // the written engine (when ok)
    QString error;       // why it failed, for diagnostics (not shown to users)
};

// "quorvinconv".
QString EngineFileName();

// The box a failed extraction shows before the program ends.
QString CoreFileCorruptMessage();

// Copies `source` (the engine's resource path, or any file) to
// folder/EngineFileName(). On failure nothing new is left in the folder and
// the caller shows CoreFileCorruptMessage().
ExtractResult ExtractResource(const QString &source, const QString &folder);
