#include "front_end_run.h"

#include "ending_signals.h"
#include "frm_Main.h"

#include <QApplication>

#include <memory>

int RunFrontEnd(MainWindowContext context)
{
    // Before the window, which may already show a box or make its folder.
    EndingSignals endings;
    auto window = std::make_unique<TfrmMain>(std::move(context));
    QObject::connect(&endings, &EndingSignals::endRequested, window.get(), &TfrmMain::EndNow);
    window->show();
    // A signal handled while the window started (its error box) has ended
    // every loop but this one, which would start afresh.
    const int code = endings.received() ? 0 : QApplication::exec();
    window.reset();
    endings.endAsReceived();
    return code;
}
