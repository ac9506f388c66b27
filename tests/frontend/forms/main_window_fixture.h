// The main window under test: a private folder for its settings, its
// documents and its temporary path, scripted answers to every box and dialog,
// and a recorder in place of the busy window (or the real one).
#pragma once

#include "busy_window.h"
#include "frm_Main.h"
#include "frontend_test_support.h"
#include "main_window_context.h"
#include "pdf_state.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace frontendtest {

// One call of the busy-window control, with the number of message boxes
// shown before it.
struct BusyCall {
    bool show = false;  // else a close
    int intervalMs = 0;
    QString title;
    QString text;
    size_t messagesBefore = 0;
};

class BusyWindowRecorder final : public BusyWindowControl {
public:
    explicit BusyWindowRecorder(const ScriptedMessages &messages) : messages_(messages) {}

    void show(int intervalMs, const QString &title, const QString &text) override;
    void close(const QString &title) override;

    std::vector<BusyCall> calls;
    // Runs after each show is recorded, while the window is in its busy state.
    std::function<void()> onShow;

private:
    const ScriptedMessages &messages_;
};

// What a row of the list shows.
struct ShownRow {
    QString caption;
    int image = -1;
    QString fileName;
    QString folder;
    QString size;
    QString pages;
};

bool operator==(const ShownRow &a, const ShownRow &b);
void PrintTo(const ShownRow &row, std::ostream *os);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Makes the window; `adjust` may change its context first.
    TfrmMain &makeWindow(const std::function<void(MainWindowContext &)> &adjust = {});

    // A path in the test's documents folder (`name` may hold sub-folders).
    QString document(const QString &name) const;
    // Writes a one-page PDF titled `title` (the file's own name by default).
    QString writePlain(const QString &name, const std::string &title = std::string());
    // The same PDF encrypted by qpdf: AES-256, or RC4 with 128 bits.
    QString writeEncrypted(const QString &name, const std::string &user, const std::string &owner,
                           const std::string &title = std::string(), bool aes256 = true);
    QString optionsPath() const { return dir_.filePath(QStringLiteral("Tabulark.ini")); }
    QString tempPath() const { return dir_.filePath(QStringLiteral("temp")); }

    ShownRow row(int index) const;
    TPDFState &state(int index) const;
    int rowCount() const;
    void selectRow(int index) const;

    // Dialog scripts. The password prompts record the path they show.
    ScriptedDialogs::Script typePassword(const QString &password);
    ScriptedDialogs::Script cancelPassword();
    // The options dialog ended with OK: "All" or "Pages" with `range` typed,
    // and the tables box as given.
    static ScriptedDialogs::Script chooseOptions(bool allPages, const QString &range, bool tables);
    static ScriptedDialogs::Script cancelOptions();
    // The file dialog: `path` picked (its folder opened, its name in the name
    // box), then Open.
    static ScriptedDialogs::Script pickFile(const QString &path);

    // Checks that every control a decryption or a batch disables is enabled,
    // or, while the window is busy, disabled, and that neither the help menu
    // nor the about box opens then.
    void expectControlsEnabled(bool enabled);

    // The texts of the message boxes (not the confirmations) shown so far.
    std::vector<QString> boxTexts() const;
    // Entries of the window's private temporary folder, found recursively,
    // but the lock the window holds on it.
    QStringList tempFolderEntries() const;

    QTemporaryDir dir_;
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    // The paths the password prompts showed, in order.
    std::vector<QString> promptedFiles_;
    // The window's recorder; null when the test gave it another control.
    BusyWindowRecorder *busy_ = nullptr;
    std::unique_ptr<TfrmMain> window_;
};

}  // namespace frontendtest
