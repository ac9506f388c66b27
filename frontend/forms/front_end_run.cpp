#include "front_end_run.h"

#include "ending_signals.h"
#include "frm_Main.h"

#include <QApplication>

#include <memory>

int RunFrontEnd(MainWindowContext context)
{
    // Connected before the window is made: its start-up may show a box, and
    // a signal read by the box's loop must end that loop too.
    EndingSignals endings;
    std::unique_ptr<TfrmMain> window;
    QObject::connect(&endings, &EndingSignals::endRequested, [&window] {
        if (window)
            window->EndNow();
        else
            QCoreApplication::exit(0);
    });
    window = std::make_unique<TfrmMain>(std::move(context));
    // A signal that came while the window started has ended every loop but
    // this one, which would start afresh.
    int code = 0;
    if (endings.received()) {
        window->EndNow();
    } else {
        window->show();
        code = QApplication::exec();
    }
    window.reset();
    endings.endAsReceived();
    return code;
}
