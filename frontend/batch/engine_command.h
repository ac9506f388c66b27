// The engine's command for one row of the batch.
//
// The engine runs as an argument vector, never through a shell, so every
// value (file names, the page range) reaches it as typed, with its blanks,
// quotes, backslashes and leading dashes. No password is ever put into it:
// the engine's arguments are readable by every local user. A protected
// document is converted from its unencrypted working copy with an empty
// password, and one without a working copy is not run at all.
#pragma once

#include <QString>
#include <QStringList>

// What the engine needs of a row (its TPDFState and its target path).
struct EngineJob {
    QString targetPath;               // the workbook to write
    QString sourcePath;               // the added PDF, or its working copy
    bool sourceIsWorkingCopy = false; // sourcePath is the unencrypted working copy
    QString password;                 // decides only whether the row may run
    bool graphics = true;             // recognise ruled tables
    QString pageRange;                // as typed; empty for every page
};

struct EngineCommand {
    QString program;        // the engine's full path
    QStringList arguments;  // without the program
    QString targetPath;     // the workbook the run is to write
};

// False for a protected row without a working copy: the engine would need
// the password, which it is never given.
bool CanRunWithoutPassword(const EngineJob &job);

// The options in the engine's order: --dest=, --pswd= (always empty),
// --src=, --no_graph only when graphics is off, --pages= (always present).
EngineCommand BuildEngineCommand(const QString &enginePath, const EngineJob &job);
