// Windows made and read directly through Xlib, for tests that need a window
// the code under test did not make (a foreign window, a window in a frame, a
// window that ignores a close request) or need to read what a real window
// declares. Each TestDisplay is its own connection; use one per thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11test {

using WindowId = unsigned long;

struct WindowPlan {
    WindowId parent = 0;                     // 0: the root window
    std::optional<std::string> netWmName;    // _NET_WM_NAME, UTF-8
    std::optional<std::string> wmName;       // WM_NAME as STRING, given in UTF-8, stored as Latin-1
    std::optional<std::string> wmInstance;   // the two parts of WM_CLASS; no WM_CLASS when both unset
    std::optional<std::string> wmClass;
    std::optional<long> pid;                 // _NET_WM_PID
    std::vector<std::string> states;         // _NET_WM_STATE atoms set before mapping
    bool map = true;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

class TestDisplay {
public:
    TestDisplay();  // the server of $DISPLAY; fails the test when there is none
    ~TestDisplay();
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    WindowId create(const WindowPlan &plan);
    void destroy(WindowId window);
    bool exists(WindowId window);

    // The names of the atoms an ATOM property holds; empty when unset.
    std::vector<std::string> atoms(WindowId window, const char *property);
    // A property of format 8 as bytes, whatever its type; nullopt when unset.
    std::optional<std::string> bytes(WindowId window, const char *property);
    // A property of format 32 as numbers, whatever its type; empty when unset.
    std::vector<long> longs(WindowId window, const char *property);
    // The second part of WM_CLASS.
    std::string windowClass(WindowId window);
    Size size(WindowId window);
    // Where the window's top-left corner lies on the root window (its frame's,
    // for a window in a window manager's frame, is elsewhere).
    Point rootPosition(WindowId window);

    // Waits (at most `bound`) for a WM_DELETE_WINDOW request to `window`; on
    // one, waits `delay` and destroys the window. False when none came.
    bool serveCloseRequest(WindowId window, std::chrono::milliseconds delay,
                           std::chrono::milliseconds bound);

    _XDisplay *display() const { return display_; }

private:
    _XDisplay *display_;
};

}  // namespace x11test
