// QuorvinGauge: the busy window the front end shows while it decrypts or
// converts. Command line: interval in milliseconds, window caption, label
// text; with fewer than three values there is nothing to show. The front end
// closes it by its caption; the program ends once the bar has run to its end.
#include "frm_Main.h"
#include "x11_windows.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>

namespace {

// Window managers read the task-bar state and the title bar's buttons when a
// window first appears, so both are set on the native window before it is
// shown. Qt's own Motif hints name no decorations, which draws every button.
void keepOffTaskbarWithoutButtons(QWidget &window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    x11::Connection connection;
    x11::keepOffTaskbar(connection, window.winId());
    x11::showNoTitleButtons(connection, window.winId());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 0;
    const QStringList arguments{QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                QString::fromLocal8Bit(argv[3])};

    // The front end finds and closes this window through X11; on a Wayland
    // desktop that means running under XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The window class the front end looks for (WM_CLASS), whatever the
    // program file is called.
    QCoreApplication::setApplicationName(QStringLiteral("QuorvinGauge"));
    // The three values are ours alone: none of them is read as a Qt option.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // A tool window does not end the program when it closes; closed() does.
    app.setQuitOnLastWindowClosed(false);

    TfrmMain form(arguments, TfrmMain::Hooks::standard());
    QObject::connect(&form, &TfrmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    keepOffTaskbarWithoutButtons(form);
    form.show();
    app.exec();
    return 0;
}
