// Test fakes for the front end's modal seams (modal_ui.h,
// cdrom_folder.h) and the desktop's handler: they answer message boxes,
// dialogs, the folder browser and the CD-ROM test in the user's place and
// record what was asked or opened. Each one is in use from its construction
// to its destruction.
#pragma once

#include "cdrom_folder.h"
#include "modal_ui.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

struct ShownMessage {
    QString text;
    QString caption;
    std::optional<TMsgKind> kind;  // none for a Yes/No confirmation
};

class ScriptedMessages final : public MessageSink {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    int message(const QString &text, TMsgKind kind, const QString &caption) override;
    bool confirm(const QString &text, const QString &caption) override;

    std::vector<ShownMessage> shown;
    // Answers in order; once they run out a box gets its default answer
    // (idOk; No for a confirmation).
    std::deque<int> messageAnswers;
    std::deque<bool> confirmAnswers;

private:
    MessageSink *previous_;
};

class ScriptedDialogs final : public DialogRunner {
public:
    // Fills the dialog's controls as the user would and returns
    // QDialog::Accepted or QDialog::Rejected.
    using Script = std::function<int(QDialog &)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    int run(QDialog &dialog) override;

    // The class names of the dialogs shown, in order.
    std::vector<QString> shown;
    // Scripts in order; a dialog shown once they run out is rejected.
    std::deque<Script> scripts;

private:
    DialogRunner *previous_;
};

struct FolderRequest {
    QString title;
    QString initialFolder;
};

class ScriptedFolders final : public FolderPicker {
public:
    ScriptedFolders();
    ~ScriptedFolders() override;
    ScriptedFolders(const ScriptedFolders &) = delete;
    ScriptedFolders &operator=(const ScriptedFolders &) = delete;

    std::optional<QString> pick(const QString &title, const QString &initialFolder) override;

    std::vector<FolderRequest> asked;
    // Folders chosen in order (nothing = Cancel); cancelled once they run out.
    std::deque<std::optional<QString>> answers;

private:
    FolderPicker *previous_;
};

class ScopedCdRomTest {
public:
    explicit ScopedCdRomTest(CdRomTest test);
    ~ScopedCdRomTest();
    ScopedCdRomTest(const ScopedCdRomTest &) = delete;
    ScopedCdRomTest &operator=(const ScopedCdRomTest &) = delete;

private:
    CdRomTest previous_;
};

// Takes what the front end gives the desktop's handler for `schemes` ("file",
// "https", "mailto") while it lives, and records the addresses; nothing is
// opened.
class OpenedUrls final : public QObject {
    Q_OBJECT

public:
    explicit OpenedUrls(QStringList schemes);
    ~OpenedUrls() override;

    std::vector<QUrl> urls;

public slots:
    void open(const QUrl &url);

private:
    QStringList schemes_;
};

// For tests of the real modal windows: while it lives, the first modal
// window that exec() shows is handed to `act` (to inspect it and press a
// button). Make it before the call that opens the window. When no modal
// window shows up within a few seconds, every top-level window is closed, so
// that a faulty test fails instead of hanging; acted() then stays false.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget *modal)> act);
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    bool acted() const { return acted_; }

private:
    void poll();

    std::function<void(QWidget *)> act_;
    QTimer timer_;
    QDeadlineTimer deadline_;
    bool acted_ = false;
};
