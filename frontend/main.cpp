// Tabulark: the desktop front end. It carries the converter as a resource
// and starts QuorvinGauge from its own folder.
#include "engine_resource.h"
#include "front_end_run.h"
#include "main_window_context.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Every box is captioned with the application's title, ApplicationTitle.
    // Qt's display name stays unset: it would be added to every window title.
    InitEngineResource();
    return RunFrontEnd(StandardContext(EngineResourcePath()));
}
