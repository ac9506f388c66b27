/*
 * Builds the production context: the default settings path, the program's folder, the system
 * temporary path, a GaugeProcessControl busy window and a factory of real PDF kits.
 */
#include "main_window_context.h"

#include "options_file.h"

#include <QCoreApplication>
#include <QDir>

MainWindowContext StandardContext(const QString &engineSource)
{
    MainWindowContext context;
    context.optionsPath = DefaultOptionsPath();
    context.engineSource = engineSource;
    context.programFolder = QCoreApplication::applicationDirPath();
    context.tempPath = QDir::tempPath();
    context.busyWindow = std::make_unique<GaugeProcessControl>();
    context.makePdfKit = [] { return std::make_unique<TQuickPDF0726>(); };
    return context;
}
