// Tabulark for the tests of how it ends: the program's own run (RunFrontEnd)
// with the real busy window, the scripted converter (FAKE_ENGINE_SCRIPT) and
// a scripted user.
//
// Command line: [PDF PASSWORD [convert]]. With a PDF, the user adds that
// protected document with its password, keeps the default options and, with
// "convert", starts the batch; the boxes are answered in the user's place.
// "added" is printed once the document is in the list, its working copy
// written; "started" once the window is up when there is nothing to add.
// Without a PDF the message boxes are the real ones, so that a box of the
// start-up stays up. Settings go to $HOME.
#include "busy_window.h"
#include "front_end_run.h"
#include "frm_Main.h"
#include "frm_Password.h"
#include "main_window_context.h"
#include "scripted_ui.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

TfrmMain *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<TfrmMain *>(widget))
            return window;
    return nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool convert = argc > 3 && std::strcmp(argv[3], "convert") == 0;

    std::optional<ScriptedMessages> messages;
    if (!pdf.isEmpty())
        messages.emplace();
    ScriptedDialogs dialogs;
    dialogs.scripts.push_back([password](QDialog &dialog) {
        dynamic_cast<TfrmPassword &>(dialog).EPwd->setText(password);
        return int(QDialog::Accepted);
    });

    MainWindowContext context = StandardContext(QStringLiteral(FAKE_ENGINE));
    context.optionsPath = QDir::homePath() + QStringLiteral("/Tabulark.ini");
    context.busyWindow = std::make_unique<GaugeProcessControl>(QStringLiteral(QUORVIN_GAUGE));
    context.engineLimits.grace = std::chrono::seconds(1);

    QTimer::singleShot(0, [&] {
        TfrmMain *window = mainWindow();
        if (!window)
            return;
        if (pdf.isEmpty()) {
            say("started");
            return;
        }
        window->AddPdf(pdf);
        say("added");
        if (convert)
            window->btnDecrypt->click();
    });
    return RunFrontEnd(std::move(context));
}
