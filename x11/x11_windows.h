// The window services the busy window and the front end need from the X
// server: finding a top-level window by its title and class, asking it to
// close and waiting until it is gone, keeping a window off the task bar and
// asking for a title bar without buttons.
//
// Every call goes through a Connection of our own, never the toolkit's. X
// errors raised by a call (a window destroyed while we look at it, an id that
// is no longer valid) are caught for the length of that call and turn into a
// plain result; they never end the process. Texts are UTF-8.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;

namespace x11 {

// An X window id.
using WindowId = unsigned long;

// A connection to the X server named by `displayName`, or by $DISPLAY when it
// is null. Without a reachable server ok() is false and every call below finds
// nothing, changes nothing and returns at once.
class Connection {
public:
    explicit Connection(const char *displayName = nullptr);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return display_ != nullptr; }
    _XDisplay *display() const { return display_; }

private:
    _XDisplay *display_;
};

struct FoundWindow {
    WindowId id = 0;
    long pid = 0;           // the owner's process id as it declares it, 0 when it does not
    bool viewable = false;  // mapped, and every window above it too
};

// Every window of the tree below the root whose class (the second part of
// WM_CLASS) is `windowClass` and whose title is exactly `title`. The title is
// _NET_WM_NAME when the window has one, else WM_NAME. Windows that a window
// manager has put into frames are found inside them. Tree order.
std::vector<FoundWindow> findWindows(Connection &connection, const std::string &title,
                                     const std::string &windowClass);

enum class CloseOutcome {
    Gone,      // the window was destroyed (or was already gone)
    TimedOut,  // it still exists after the bound
};

// Sends WM_DELETE_WINDOW to `window` and waits until the window is destroyed,
// at most `bound`.
CloseOutcome closeWindow(Connection &connection, WindowId window, std::chrono::milliseconds bound);

// Adds _NET_WM_STATE_SKIP_TASKBAR to the states of a window that has not been
// mapped yet (the property a window manager reads when the window first
// appears), keeping the states already set. False when it could not be set.
bool keepOffTaskbar(Connection &connection, WindowId window);

// Asks window managers that read Motif hints for a title bar without buttons
// on a window not mapped yet: the window may be moved, nothing else (no
// close, minimise, maximise or resize), and is decorated with a border and a
// title only (no window menu, no buttons). Without decorations named, window
// managers draw all of theirs. False when the hints could not be set.
bool showNoTitleButtons(Connection &connection, WindowId window);

}  // namespace x11
