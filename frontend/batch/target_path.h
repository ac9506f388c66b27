// Where a row's workbook goes, for the two output modes of the main window.
//
// The workbook is named after the PDF the engine reads: its file name with the
// last extension replaced by ".xls" (".xls" appended when it has no dot). A
// working copy keeps the added file's name, so the name is the same either
// way. Folders end with "/" as the list's "Source Folder" column shows them.
#pragma once

#include <QString>
#include <QStringList>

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
    // empty, the folder as an absolute path when it was typed relative or
    // with "~/", and the folder with its "/" when the folder was missing.
    QString outPathText;
    // False when the custom folder was missing and could not be created; the
    // engine then refuses the target with its own message.
    bool folderExists = true;
};

// "report.pdf" -> "report.xls"; "notes" -> "notes.xls".
QString WorkbookFileName(const QString &sourcePath);

// The folder a text typed in the output edit names: "~" and "~/..." in the
// user's home folder, any other relative text against the home folder (never
// against wherever the program was started), an absolute one as it is. A
// trailing "/" stays as typed; an empty text stays empty.
QString OutputFolderPath(const QString &typed);

// The target path. In Customize mode the edit's text is read as
// OutputFolderPath reads it and a missing folder is created, one level only.
TargetPlan PlanTargetPath(const TargetRequest &request);

// Whether writing the workbook at `targetPath` would replace the PDF the user
// added at `addedPath`: the same path once cleaned, or the same file (device
// and inode, whatever links or spellings lead there). The engine cannot tell
// when it reads a working copy: a protected "secret.xls" converted into its
// own folder would be written over.
bool TargetIsAddedFile(const QString &targetPath, const QString &addedPath);

// Whether `a` and `b` name one file: the same path once cleaned, or the same
// device and inode (which also catches another spelling of the name on a file
// system that ignores case).
bool SamePathOrFile(const QString &a, const QString &b);

// The workbooks one batch has written, so that no row's workbook replaces an
// earlier row's: two "report.pdf" from two folders converted into one
// folder, "report.pdf" and "report.PDF", one file added twice. A workbook
// left by an earlier batch is not among them and is replaced as before.
class BatchWorkbooks {
public:
    // `planned` when no row of this batch wrote it; else "NAME (2).xls" in
    // its folder, or "(3)" and on, the first name no row of this batch wrote.
    QString unclaimedPath(const QString &planned) const;
    // A row of this batch wrote the workbook at `path`.
    void add(const QString &path);

private:
    bool written(const QString &path) const;

    QStringList paths_;
};
