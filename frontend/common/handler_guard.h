// Runs an event handler so that no exception reaches Qt's event loop, which
// cannot pass one on: an exception that escapes the handler is shown in the
// standard error box (MsgBox of kind mkError with its text) and the handler
// ends there.
#pragma once

#include <functional>

void RunGuarded(const std::function<void()> &handler);
