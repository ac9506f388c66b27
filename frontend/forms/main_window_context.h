// What the main window takes from outside: where its settings and its
// converter come from, the busy window, the PDF kit, the temporary path and
// the converter's time-out. Production uses StandardContext; tests replace a
// part (a fake converter, a recorder for the busy window, a private folder).
#pragma once

#include "busy_window.h"
#include "engine_runner.h"
#include "pdf_kit.h"

#include <QString>

#include <functional>
#include <memory>

struct MainWindowContext {
    QString optionsPath;    // "Tabulark.ini"
    QString engineSource;   // the converter's bytes: its resource path, or a file
    QString programFolder;  // where "Tabulark.chm" is looked for
    QString tempPath;       // the user's temporary path, under which the private folder goes
    std::unique_ptr<BusyWindowControl> busyWindow;
    // A new kit for each document added.
    std::function<std::unique_ptr<TQuickPDF0726>()> makePdfKit;
    RunLimits engineLimits;
    // Where the private folder forbids running programs, the converter runs
    // from a memory file; tests turn that off to meet a converter that can
    // run from nowhere.
    bool engineFromMemory = true;
};

// The settings file where DefaultOptionsPath puts it, the program's own
// folder, QDir::tempPath(), QuorvinGauge beside the program, the real kit and
// the standard time-out; the converter from `engineSource`.
MainWindowContext StandardContext(const QString &engineSource);
