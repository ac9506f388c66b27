/*
 * Supplies message boxes, dialog runs and the folder picker through swappable seams. Each accessor
 * returns the installed object when one is set, else a Qt-backed default built on first use. Each
 * install returns the previous object so a caller can restore it, and installing null returns to
 * the default. RunDialog sends every dialog through the current runner.
 */
#include "modal_ui.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(TMsgKind kind)
{
    switch (kind) {
    case mkWarning: return QMessageBox::Warning;
    case mkError: return QMessageBox::Critical;
    case mkInformation: return QMessageBox::Information;
    case mkQuestion: return QMessageBox::Question;
    }
    // This is reached only for a kind outside the four cases, which then shows no icon.
    return QMessageBox::NoIcon;
}

class QtMessageSink final : public MessageSink {
public:
    int message(const QString &text, TMsgKind kind, const QString &caption) override
    {
        const bool question = kind == mkQuestion;
        QMessageBox box(iconFor(kind), caption, text,
                        question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
        // File names and converter output must never be read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Ok);
        // Escape answers Cancel on a question and Ok otherwise, matching the buttons offered.
        box.setEscapeButton(question ? QMessageBox::Cancel : QMessageBox::Ok);
        // Only Cancel maps to idCancel; any other result counts as idOk.
        return box.exec() == QMessageBox::Cancel ? idCancel : idOk;
    }

    bool confirm(const QString &text, const QString &caption) override
    {
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Yes | QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        // No is both default and escape answer, so Enter or Escape without a choice declines.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

class QtDialogRunner final : public DialogRunner {
public:
    int run(QDialog &dialog) override { return dialog.exec(); }
};

class QtFolderPicker final : public FolderPicker {
public:
    std::optional<QString> pick(const QString &title, const QString &initialFolder) override
    {
        QFileDialog dialog(nullptr, title);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (!initialFolder.isEmpty())
            dialog.setDirectory(initialFolder);
        // A cancelled dialog and an accept with no selection both give nullopt.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

template <class Seam>
Seam *swapSeam(Seam *&slot, Seam *replacement)
{
    Seam *previous = slot;
    slot = replacement;
    return previous;
}

// Null means the Qt default is in use. These pointers are never deleted here.
MessageSink *installedSink = nullptr;
DialogRunner *installedRunner = nullptr;
FolderPicker *installedPicker = nullptr;

}  // namespace

MessageSink &messageSink()
{
    // The default is built on the first call, not at program start.
    static QtMessageSink real;
    return installedSink ? *installedSink : real;
}

MessageSink *installMessageSink(MessageSink *sink)
{
    return swapSeam(installedSink, sink);
}

DialogRunner &dialogRunner()
{
    static QtDialogRunner real;
    return installedRunner ? *installedRunner : real;
}

DialogRunner *installDialogRunner(DialogRunner *runner)
{
    return swapSeam(installedRunner, runner);
}

FolderPicker &folderPicker()
{
    static QtFolderPicker real;
    return installedPicker ? *installedPicker : real;
}

FolderPicker *installFolderPicker(FolderPicker *picker)
{
    return swapSeam(installedPicker, picker);
}

int RunDialog(QDialog &dialog)
{
    return dialogRunner().run(dialog);
}
