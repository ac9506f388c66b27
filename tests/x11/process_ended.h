// Whether a program the test started (a busy window, the front end) has ended
// by itself and well, for the tests that run the real programs. Qt only: the
// X11 tests themselves do not use it.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>

namespace x11test {

// Success when `process` is no longer running and exited normally with code 0.
inline ::testing::AssertionResult endedWell(const QProcess *process)
{
    if (!process)
        return ::testing::AssertionFailure() << "no process was started";
    if (process->state() != QProcess::NotRunning)
        return ::testing::AssertionFailure() << "still running";
    if (process->exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "crashed";
    if (process->exitCode() != 0)
        return ::testing::AssertionFailure() << "exit code " << process->exitCode();
    return ::testing::AssertionSuccess();
}

}  // namespace x11test
