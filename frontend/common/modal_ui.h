// The three ways the front end asks the user something and waits for the
// answer: message boxes, its own dialogs and the folder browser. Each goes
// through a seam that tests replace to answer in the user's place.
//
// Each seam has a real implementation (Qt's modal boxes and dialogs, owned by
// the application, every other window blocked while one is open), in use
// until another is installed. Installing returns the one it replaces
// (nullptr for the real one); installing nullptr puts the real one back. The
// installer keeps ownership of what it installs. GUI thread only.
#pragma once

#include "untCommon.h"

#include <QString>

#include <optional>

class QDialog;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A box of `kind` showing `text` (plain text) under `caption`; returns
    // idOk or idCancel.
    virtual int message(const QString &text, TMsgKind kind, const QString &caption) = 0;
    // A box with Yes and No (No the default) and the information icon; true
    // only for Yes.
    virtual bool confirm(const QString &text, const QString &caption) = 0;
};

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows `dialog` modally until it ends; returns QDialog::Accepted or
    // QDialog::Rejected. The caller reads the dialog's controls afterwards.
    virtual int run(QDialog &dialog) = 0;
};

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // Lets the user choose a folder under `title`, starting in
    // `initialFolder` (an existing absolute folder, or empty for none).
    // Returns the chosen folder's path, or nothing when cancelled.
    virtual std::optional<QString> pick(const QString &title, const QString &initialFolder) = 0;
};

MessageSink &messageSink();
MessageSink *installMessageSink(MessageSink *sink);

DialogRunner &dialogRunner();
DialogRunner *installDialogRunner(DialogRunner *runner);

FolderPicker &folderPicker();
FolderPicker *installFolderPicker(FolderPicker *picker);

// dialogRunner().run(dialog): how every dialog of the front end is shown.
int RunDialog(QDialog &dialog);
