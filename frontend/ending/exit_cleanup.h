// Work that must still be done when the front end ends without unwinding its
// stack. Qt's X11 support calls exit() when the connection to the X server is
// lost (a logout, a crashed server): no destructor of the window, its private
// folder or its running children runs then, so they register here what their
// destructors would do, and it runs at exit.
//
// A registration lives as long as its ExitCleanup object; at exit each action
// still registered runs once, the latest first. Actions must not throw. GUI
// thread only.
#pragma once

#include <cstddef>
#include <functional>

class ExitCleanup {
public:
    explicit ExitCleanup(std::function<void()> action);
    ~ExitCleanup();
    ExitCleanup(const ExitCleanup &) = delete;
    ExitCleanup &operator=(const ExitCleanup &) = delete;

    // Runs every registered action that has not run yet, latest first. The
    // exit handler calls it; so may a test.
    static void runAll();

    // How many registered actions have not run yet.
    static std::size_t pending();

private:
    std::function<void()> action_;
    bool done_ = false;
};
