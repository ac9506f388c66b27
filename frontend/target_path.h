// Where a row's workbook goes, for the two output modes of the main window.
//
// The workbook is named after the PDF the engine reads: its file name with the
// last extension replaced by ".xls" (".xls" appended when it has no dot). A
// working copy keeps the added file's name, so the name is the same either
// way. Folders end with "/" as the list's "Source Folder" column shows them.
#pragma once

#include <QString>

enum class OutputMode {
    SamePath,   // next to the file the user added
    Customize,  // into the folder typed in the output edit
};

struct TargetRequest {
    OutputMode mode = OutputMode::SamePath;
    QString sourceFolder;     // the row's "Source Folder": the added file's folder
    QString sourcePath;       // the row's SourcePath (added file or working copy)
    QString outPathText;      // the output edit's text (Customize)
    QString documentsFolder;  // the product's documents folder, for an empty edit
};

struct TargetPlan {
    QString targetPath;
    // The output edit's text afterwards: the documents folder when it was
    // empty, and the folder with its "/" when the folder was missing.
    QString outPathText;
    // False when the custom folder was missing and could not be created; the
    // engine then refuses the target with its own message.
    bool folderExists = true;
};

// "report.pdf" -> "report.xls"; "notes" -> "notes.xls".
QString WorkbookFileName(const QString &sourcePath);

// The target path. In Customize mode a missing folder is created, one level
// only, relative to the current folder when the text is relative.
TargetPlan PlanTargetPath(const TargetRequest &request);

// Whether writing the workbook at `targetPath` would replace the PDF the user
// added at `addedPath`: the same path once cleaned, or the same file (device
// and inode, whatever links or spellings lead there). The engine cannot tell
// when it reads a working copy: a protected "secret.xls" converted into its
// own folder would be written over.
bool TargetIsAddedFile(const QString &targetPath, const QString &addedPath);
