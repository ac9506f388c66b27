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

WindowId TestDisplay::create(const WindowSpec &spec)
{
    const Window parent = spec.parent ? spec.parent : DefaultRootWindow(display_);
    const Window window = XCreateSimpleWindow(display_, parent, 10, 10, 200, 50, 0, 0, 0);
    if (spec.netWmName)
        XChangeProperty(display_, window, atom(display_, "_NET_WM_NAME"), atom(display_, "UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(spec.netWmName->data()),
                        static_cast<int>(spec.netWmName->size()));
    if (spec.wmName) {
        const std::string latin1 = toLatin1(*spec.wmName);
        XChangeProperty(display_, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(latin1.data()), static_cast<int>(latin1.size()));
    }
    if (spec.wmInstance || spec.wmClass) {
        std::string instance = spec.wmInstance.value_or(""), windowClass = spec.wmClass.value_or("");
        XClassHint hint{instance.data(), windowClass.data()};
        XSetClassHint(display_, window, &hint);
    }
    if (spec.pid) {
        const long pid = *spec.pid;
        XChangeProperty(display_, window, atom(display_, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pid), 1);
    }
    std::vector<long> states;
    for (const std::string &name : spec.states)
        states.push_back(static_cast<long>(atom(display_, name.c_str())));
    if (!states.empty())
        XChangeProperty(display_, window, atom(display_, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(states.data()), static_cast<int>(states.size()));
    Atom deleteWindow = atom(display_, "WM_DELETE_WINDOW");
    XSetWMProtocols(display_, window, &deleteWindow, 1);
    if (spec.map)
        XMapWindow(display_, window);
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
    XSync(display_, False);
    XSetErrorHandler(previous);
    return found;
}

std::vector<std::string> TestDisplay::atoms(WindowId window, const char *property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(display_, window, atom(display_, property), 0, 1024, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const long *values = reinterpret_cast<const long *>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char *name = XGetAtomName(display_, static_cast<Atom>(values[i]));
            names.emplace_back(name ? name : "");
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return names;
}

std::optional<std::string> TestDisplay::bytes(WindowId window, const char *property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::optional<std::string> out;
    if (XGetWindowProperty(display_, window, atom(display_, property), 0, 1L << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        type != None && format == 8)
        out = std::string(reinterpret_cast<const char *>(data), count);
    if (data)
        XFree(data);
    return out;
}

std::string TestDisplay::windowClass(WindowId window)
{
    XClassHint hint{};
    std::string out;
    if (XGetClassHint(display_, window, &hint)) {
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

bool TestDisplay::serveCloseRequest(WindowId window, std::chrono::milliseconds delay,
                                    std::chrono::milliseconds bound)
{
    const Atom protocols = atom(display_, "WM_PROTOCOLS");
    const Atom deleteWindow = atom(display_, "WM_DELETE_WINDOW");
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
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
        pollfd wait{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&wait, 1, 20);
    }
    return false;
}

}  // namespace x11test
