// Tabulark from its window's start to the program's end.
//
// The window is made and shown, and the event loop runs until the window
// closes, or until an ending signal (ending_signals.h) asks the program to
// end, also while the window's start-up shows a box: the box closes, the
// window ends at once (TfrmMain::EndNow) and is destroyed, which closes its
// busy window, ends its converter and removes its private folder, and the
// process ends by the signal that arrived. Needs the application object.
#pragma once

#include "main_window_context.h"

// The event loop's exit code, when no signal ended the program.
int RunFrontEnd(MainWindowContext context);
