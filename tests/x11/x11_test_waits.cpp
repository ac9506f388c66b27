/*
 * Polls the X server every 20 ms for windows of an exact title and class, using the layer's own
 * findWindows on a connection opened for each call. waitForWindow returns as soon as a viewable
 * window declaring the given pid appears. Otherwise it returns the last list seen once the bound
 * passes or keepWaiting says no. waitForNoWindow returns true once that list is empty.
 */
#include "x11_test_waits.h"

#include <thread>

namespace x11test {
namespace {

constexpr std::chrono::milliseconds kPollStep{20};

}  // namespace

std::vector<x11::FoundWindow> windowsOf(const std::string &title, const std::string &windowClass)
{
    x11::Connection connection;
    return x11::findWindows(connection, title, windowClass);
}

WindowWait waitForWindow(const std::string &title, const std::string &windowClass, long pid,
                         std::chrono::milliseconds bound, const std::function<bool()> &keepWaiting)
{
    x11::Connection connection;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    WindowWait wait;
    for (;;) {
        // The list is refreshed on every round, so a caller that times out can still see which
        // windows did exist, for example one with another pid.
        wait.windows = x11::findWindows(connection, title, windowClass);
        for (const x11::FoundWindow &window : wait.windows)
            if (window.pid == pid && window.viewable) {
                wait.match = window;
                return wait;
            }
        if (std::chrono::steady_clock::now() >= deadline || (keepWaiting && !keepWaiting()))
            return wait;
        std::this_thread::sleep_for(kPollStep);
    }
}

bool waitForNoWindow(const std::string &title, const std::string &windowClass, std::chrono::milliseconds bound)
{
    x11::Connection connection;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!x11::findWindows(connection, title, windowClass).empty()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

}  // namespace x11test
