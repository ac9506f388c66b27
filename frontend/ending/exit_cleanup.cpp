/*
 * Keeps a process-wide list of live ExitCleanup objects and runs their actions from an atexit
 * handler. Constructors append and destructors remove, so only objects still alive at exit run.
 * runAll walks a copy from the newest backwards and rechecks membership before each action.
 */
#include "exit_cleanup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

std::vector<ExitCleanup *> &registered()
{
    static std::vector<ExitCleanup *> cleanups;
    // Installed once the list exists, so the handler runs before the list is
    // destroyed.
    static const bool handlerInstalled = [] {
        std::atexit(&ExitCleanup::runAll);
        return true;
    }();
    (void)handlerInstalled;
    return cleanups;
}

}  // namespace

ExitCleanup::ExitCleanup(std::function<void()> action) : action_(std::move(action))
{
    registered().push_back(this);
}

ExitCleanup::~ExitCleanup()
{
    std::vector<ExitCleanup *> &cleanups = registered();
    cleanups.erase(std::remove(cleanups.begin(), cleanups.end(), this), cleanups.end());
}

void ExitCleanup::runAll()
{
    // An action may end registrations; only those still there run.
    const std::vector<ExitCleanup *> snapshot = registered();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const std::vector<ExitCleanup *> &now = registered();
        ExitCleanup *cleanup = *it;
        if (std::find(now.begin(), now.end(), cleanup) == now.end() || cleanup->done_)
            continue;
        // Marked before the action runs, so a second runAll skips it even if the action calls
        // runAll.
        cleanup->done_ = true;
        cleanup->action_();
    }
}

std::size_t ExitCleanup::pending()
{
    const std::vector<ExitCleanup *> &cleanups = registered();
    return static_cast<std::size_t>(
        std::count_if(cleanups.begin(), cleanups.end(), [](const ExitCleanup *cleanup) { return !cleanup->done_; }));
}
