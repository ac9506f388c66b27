/*
 * Makes and inspects windows through one Xlib connection per TestDisplay, standing in for programs
 * the code under test must find, close or decorate. create writes each requested property and then
 * syncs, so another connection sees the window at once. The readers go through Property, which
 * fetches a whole property and frees it with the object. serveCloseRequest plays a program that
 * honours WM_DELETE_WINDOW after a delay, and exists swallows the error that a missing window
 * raises.
 */
#include "x11_test_windows.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <thread>

namespace x11test {
namespace {

// UTF-8 of characters up to U+00FF as Latin-1 bytes (what STRING holds).
std::string toLatin1(const std::string &utf8)
{
    // Only lead bytes 0xC2 and 0xC3 start characters below U+0100. Their two low bits and the next
    // byte's six bits make the Latin-1 byte, e.g. "é" C3 A9 gives (3<<6)|0x29 = 0xE9. Every other
    // byte, ASCII included, is copied unchanged.
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xC2 && c <= 0xC3 && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

Atom atom(Display *display, const char *name) { return XInternAtom(display, name, False); }

// One property as the server holds it.
struct Property {
    // Asks for up to 1<<20 32-bit units from offset 0 without deleting the property. A failed
    // request leaves type None and data null, and each reader treats that as unset. If the type is
    // not `requested`, the server reports the actual type but hands back no items.
    Property(Display *display, Window window, const char *name, Atom requested)
    {
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, atom(display, name), 0, 1L << 20, False, requested, &type,
                               &format, &count, &after, &data) != Success)
            type = None;
    }
    // data is Xlib's and is freed here; copying is deleted so it is freed exactly once.
    ~Property()
    {
        if (data)
            XFree(data);
    }
    Property(const Property &) = delete;
    Property &operator=(const Property &) = delete;

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = nullptr;
};

}  // namespace

TestDisplay::TestDisplay() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        ADD_FAILURE() << "no X server at DISPLAY";
}

TestDisplay::~TestDisplay()
{
    if (display_)
        XCloseDisplay(display_);
}

WindowId TestDisplay::create(const WindowPlan &plan)
{
    // A zero parent means the root, so a plan can nest a window inside a frame by passing an
    // earlier created window as its parent.
    const Window parent = plan.parent ? plan.parent : DefaultRootWindow(display_);
    const Window window = XCreateSimpleWindow(display_, parent, 10, 10, 200, 50, 0, 0, 0);
    if (plan.netWmName)
        XChangeProperty(display_, window, atom(display_, "_NET_WM_NAME"), atom(display_, "UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(plan.netWmName->data()),
                        static_cast<int>(plan.netWmName->size()));
    if (plan.wmName) {
        const std::string latin1 = toLatin1(*plan.wmName);
        XChangeProperty(display_, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(latin1.data()), static_cast<int>(latin1.size()));
    }
    if (plan.wmInstance || plan.wmClass) {
        // When only one part is given, the other is written as an empty string.
        std::string instance = plan.wmInstance.value_or(""), windowClass = plan.wmClass.value_or("");
        XClassHint hint{instance.data(), windowClass.data()};
        XSetClassHint(display_, window, &hint);
    }
    if (plan.pid) {
        // Xlib takes format-32 property data as longs, so the pid here, and the states below, are
        // held in long whatever its width.
        const long pid = *plan.pid;
        XChangeProperty(display_, window, atom(display_, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pid), 1);
    }
    std::vector<long> states;
    for (const std::string &name : plan.states)
        states.push_back(static_cast<long>(atom(display_, name.c_str())));
    if (!states.empty())
        XChangeProperty(display_, window, atom(display_, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(states.data()), static_cast<int>(states.size()));
    // Every window takes part in WM_DELETE_WINDOW, so a close request can be sent to it; whether
    // anything answers depends on serveCloseRequest.
    Atom deleteWindow = atom(display_, "WM_DELETE_WINDOW");
    XSetWMProtocols(display_, window, &deleteWindow, 1);
    if (plan.map)
        XMapWindow(display_, window);
    // Waits for the server to process everything, so the window and its properties exist before
    // another connection looks.
    XSync(display_, False);
    return window;
}

void TestDisplay::destroy(WindowId window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

bool TestDisplay::exists(WindowId window)
{
    // A query on a missing window fails with BadWindow; Xlib's default
    // handler would end the test program.
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(display_, window, &attributes) != 0;
    // Syncing before restoring the handler makes any error from the query arrive while the silent
    // handler is still installed.
    XSync(display_, False);
    XSetErrorHandler(previous);
    return found;
}

std::vector<std::string> TestDisplay::atoms(WindowId window, const char *property)
{
    const Property value(display_, window, property, XA_ATOM);
    std::vector<std::string> names;
    if (value.type != XA_ATOM || value.format != 32)
        return names;
    // Xlib hands format-32 data back as an array of long, not of 32-bit values.
    const long *atoms = reinterpret_cast<const long *>(value.data);
    for (unsigned long i = 0; i < value.count; ++i) {
        char *name = XGetAtomName(display_, static_cast<Atom>(atoms[i]));
        names.emplace_back(name ? name : "");
        XFree(name);
    }
    return names;
}

std::optional<std::string> TestDisplay::bytes(WindowId window, const char *property)
{
    const Property value(display_, window, property, AnyPropertyType);
    if (value.type == None || value.format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(value.data), value.count);
}

std::vector<long> TestDisplay::longs(WindowId window, const char *property)
{
    const Property value(display_, window, property, AnyPropertyType);
    if (value.type == None || value.format != 32)
        return {};
    const long *first = reinterpret_cast<const long *>(value.data);
    return std::vector<long>(first, first + value.count);
}

std::string TestDisplay::windowClass(WindowId window)
{
    XClassHint hint{};
    std::string out;
    if (XGetClassHint(display_, window, &hint)) {
        // Only res_class is kept; both strings belong to Xlib and are freed.
        out = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return out;
}

Size TestDisplay::size(WindowId window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
}

Point TestDisplay::rootPosition(WindowId window)
{
    Point at;
    Window child = 0;
    // Maps the window's own origin (0, 0) into root coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &at.x, &at.y, &child);
    return at;
}

bool TestDisplay::serveCloseRequest(WindowId window, std::chrono::milliseconds delay,
                                    std::chrono::milliseconds bound)
{
    const Atom protocols = atom(display_, "WM_PROTOCOLS");
    const Atom deleteWindow = atom(display_, "WM_DELETE_WINDOW");
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Drains every queued event and drops all but a delete request for this window.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.window == window &&
                event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                std::this_thread::sleep_for(delay);
                destroy(window);
                return true;
            }
        }
        // Waits at most 20 ms for new data on the connection, so the deadline is checked often
        // without spinning.
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&wait, 1, 20);
    }
    return false;
}

}  // namespace x11test
