// Waits on the X server for a program's window to come or go. Each call opens
// a connection of its own, so a test can wait while another thread or process
// makes and removes the windows.
#pragma once

#include "x11_windows.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x11test {

// Every window titled `title` of class `windowClass`, now.
std::vector<x11::FoundWindow> windowsOf(const std::string &title, const std::string &windowClass);

struct WindowWait {
    std::vector<x11::FoundWindow> windows;   // the title's and class's windows as last seen
    std::optional<x11::FoundWindow> match;   // the viewable one of the pid, when it came
};

// Waits until a window titled `title` of class `windowClass` that declares
// `pid` is viewable (a window carries its title before it is mapped), at most
// `bound`, and no longer than `keepWaiting` (when given) says yes.
WindowWait waitForWindow(const std::string &title, const std::string &windowClass, long pid,
                         std::chrono::milliseconds bound, const std::function<bool()> &keepWaiting = nullptr);

// Waits until no window titled `title` of class `windowClass` is left, at most
// `bound`; false when one still is.
bool waitForNoWindow(const std::string &title, const std::string &windowClass, std::chrono::milliseconds bound);

}  // namespace x11test
