// What the front end and the busy window do to each other's windows, as
// Xlib requests on a connection of our own: the front end finds the busy
// window by its title and class and asks it to close, waiting (bounded) until
// the window is destroyed, since the busy window runs its bar to the end
// first; the busy window keeps itself off the task bar and asks for a title
// bar without buttons before it first appears.
#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>

namespace x11 {
namespace {

// Longest property we read, in 32-bit units (4 MiB): a title longer than that
// is not one we look for.
constexpr long kMaxPropertyLongs = 1L << 20;

// Catches the X errors of one connection while it is alive. Xlib's own
// handler ends the process on the first error, and a window can be destroyed
// by its owner between any two of our requests. Errors of other connections
// go on to whatever handler was there before.
class ErrorTrap {
public:
    explicit ErrorTrap(Display *display) : display_(display), outer_(active_)
    {
        previous_ = XSetErrorHandler(&ErrorTrap::handle);
        active_ = this;
    }
    ~ErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
        active_ = outer_;
    }
    ErrorTrap(const ErrorTrap &) = delete;
    ErrorTrap &operator=(const ErrorTrap &) = delete;

    // Whether any request sent so far on the connection failed.
    bool failed()
    {
        XSync(display_, False);
        return failed_;
    }

private:
    static int handle(Display *display, XErrorEvent *error)
    {
        ErrorTrap *outermost = nullptr;
        for (ErrorTrap *trap = active_; trap; trap = trap->outer_) {
            if (trap->display_ == display) {
                trap->failed_ = true;
                return 0;
            }
            outermost = trap;
        }
        return outermost && outermost->previous_ ? outermost->previous_(display, error) : 0;
    }

    static inline ErrorTrap *active_ = nullptr;
    Display *display_;
    ErrorTrap *outer_;
    XErrorHandler previous_ = nullptr;
    bool failed_ = false;
};

struct Atoms {
    explicit Atoms(Display *display)
    {
        const char *names[] = {"_NET_WM_NAME",  "UTF8_STRING",      "_NET_WM_PID",
                               "WM_PROTOCOLS",  "WM_DELETE_WINDOW", "_NET_WM_STATE",
                               "_NET_WM_STATE_SKIP_TASKBAR", "_MOTIF_WM_HINTS"};
        Atom atoms[8];
        XInternAtoms(display, const_cast<char **>(names), 8, False, atoms);
        netWmName = atoms[0];
        utf8String = atoms[1];
        netWmPid = atoms[2];
        wmProtocols = atoms[3];
        wmDeleteWindow = atoms[4];
        netWmState = atoms[5];
        skipTaskbar = atoms[6];
        motifWmHints = atoms[7];
    }
    Atom netWmName, utf8String, netWmPid, wmProtocols, wmDeleteWindow, netWmState, skipTaskbar, motifWmHints;
};

// The items of `property` when it is set with `type` and `format`, as Xlib
// hands them over (bytes for format 8, longs for format 32).
template <typename Item>
bool readProperty(Display *display, Window window, Atom property, Atom type, int format,
                  std::vector<Item> &items)
{
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, kMaxPropertyLongs, False, type,
                           &actualType, &actualFormat, &count, &remaining, &data) != Success)
        return false;
    const bool ok = actualType == type && actualFormat == format && remaining == 0;
    if (ok) {
        const Item *first = reinterpret_cast<const Item *>(data);
        items.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return ok;
}

std::string latin1ToUtf8(const unsigned char *text, unsigned long length)
{
    std::string out;
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// WM_NAME in UTF-8, whatever encoding its owner chose.
bool legacyTitle(Display *display, Window window, const Atoms &atoms, std::string &title)
{
    XTextProperty text{};
    if (!XGetWMName(display, window, &text) || !text.value)
        return false;
    bool ok = text.format == 8;
    if (ok && text.encoding == atoms.utf8String) {
        title.assign(reinterpret_cast<const char *>(text.value), text.nitems);
    } else if (ok && text.encoding == XA_STRING) {
        title = latin1ToUtf8(text.value, text.nitems);
    } else if (ok) {
        // Compound text from older toolkits: Xlib knows its escapes.
        char **list = nullptr;
        int count = 0;
        ok = Xutf8TextPropertyToTextList(display, &text, &list, &count) == Success && count == 1;
        if (ok)
            title = list[0];
        if (list)
            XFreeStringList(list);
    }
    XFree(text.value);
    return ok;
}

bool titleOf(Display *display, Window window, const Atoms &atoms, std::string &title)
{
    std::vector<char> bytes;
    if (readProperty(display, window, atoms.netWmName, atoms.utf8String, 8, bytes)) {
        title.assign(bytes.begin(), bytes.end());
        return true;
    }
    return legacyTitle(display, window, atoms, title);
}

bool hasClass(Display *display, Window window, const std::string &windowClass)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool match = hint.res_class && windowClass == hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

std::vector<Window> childrenOf(Display *display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children)
        out.assign(children, children + count);
    if (children)
        XFree(children);
    return out;
}

FoundWindow describe(Display *display, Window window, const Atoms &atoms)
{
    FoundWindow found;
    found.id = window;
    std::vector<long> pid;
    if (readProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, pid) && pid.size() == 1)
        found.pid = pid[0];
    XWindowAttributes attributes{};
    found.viewable =
        XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    return found;
}

// What every call needs: its connection, a trap for the errors it may raise,
// and the atoms it names.
struct Call {
    explicit Call(Display *displayA) : display(displayA), trap(displayA), atoms(displayA) {}
    Display *display;
    ErrorTrap trap;
    const Atoms atoms;
};

}  // namespace

Connection::Connection(const char *displayName) : display_(XOpenDisplay(displayName)) {}

Connection::~Connection()
{
    if (display_)
        XCloseDisplay(display_);
}

std::vector<FoundWindow> findWindows(Connection &connection, const std::string &title,
                                     const std::string &windowClass)
{
    std::vector<FoundWindow> found;
    if (!connection.ok())
        return found;
    Call call(connection.display());
    Display *display = call.display;

    // Depth first, in the server's stacking order of each level. A window
    // destroyed during the walk simply yields no children and no properties.
    std::vector<Window> pending;
    const auto push = [&pending](const std::vector<Window> &windows) {
        pending.insert(pending.end(), windows.rbegin(), windows.rend());
    };
    for (int screen = ScreenCount(display) - 1; screen >= 0; --screen)
        push(childrenOf(display, RootWindow(display, screen)));
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        std::string windowTitle;
        if (hasClass(display, window, windowClass) && titleOf(display, window, call.atoms, windowTitle) &&
            windowTitle == title)
            found.push_back(describe(display, window, call.atoms));
        push(childrenOf(display, window));
    }
    return found;
}

CloseOutcome closeWindow(Connection &connection, WindowId window, std::chrono::milliseconds bound)
{
    if (!connection.ok())
        return CloseOutcome::TimedOut;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Call call(connection.display());
    Display *display = call.display;

    // Watch for the destruction before asking, so it cannot slip by unseen; a
    // window that is already gone fails right here.
    XSelectInput(display, window, StructureNotifyMask);
    if (call.trap.failed())
        return CloseOutcome::Gone;

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = call.atoms.wmProtocols;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(call.atoms.wmDeleteWindow);
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &request);
    if (call.trap.failed())
        return CloseOutcome::Gone;

    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                return CloseOutcome::Gone;
        }
        // Rounded up: a truncated remainder would give up before the bound.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    }
    XSelectInput(display, window, NoEventMask);
    return CloseOutcome::TimedOut;
}

bool keepOffTaskbar(Connection &connection, WindowId window)
{
    if (!connection.ok())
        return false;
    Call call(connection.display());
    const long skipTaskbar = static_cast<long>(call.atoms.skipTaskbar);
    std::vector<long> states;
    readProperty(call.display, window, call.atoms.netWmState, XA_ATOM, 32, states);
    if (call.trap.failed())
        return false;
    if (std::find(states.begin(), states.end(), skipTaskbar) == states.end())
        states.push_back(skipTaskbar);
    XChangeProperty(call.display, window, call.atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(states.data()),
                    static_cast<int>(states.size()));
    return !call.trap.failed();
}

bool showNoTitleButtons(Connection &connection, WindowId window)
{
    if (!connection.ok())
        return false;
    // The Motif hints: which of the fields after them count, the functions
    // allowed, the decorations drawn, the input mode and a status.
    constexpr long hintsFunctions = 1L << 0, hintsDecorations = 1L << 1;
    constexpr long functionMove = 1L << 2;
    constexpr long decorationBorder = 1L << 1, decorationTitle = 1L << 3;
    const long hints[5] = {hintsFunctions | hintsDecorations, functionMove, decorationBorder | decorationTitle, 0, 0};
    Call call(connection.display());
    XChangeProperty(call.display, window, call.atoms.motifWmHints, call.atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(hints), 5);
    return !call.trap.failed();
}

}  // namespace x11
