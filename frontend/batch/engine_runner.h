// Running the engine and capturing what it prints.
//
// The child gets the argument vector as given (no shell), the null device as
// standard input, one pipe for both standard output and standard error (so
// their lines stay in the order written), and the front end's environment and
// current folder. While it runs, the caller's window keeps working: the pipe
// is read and pending events are processed every 100 ms. Whatever is still in
// the pipe when the child ends is read too; the bytes are decoded once, as
// UTF-8, at the end, so a character split across two reads stays whole.
//
// A child still running at the time-out, or when the caller asks it to stop,
// gets SIGTERM, then SIGKILL when it has not ended after the grace period.
// Both calls return only once the child has ended and been reaped. The child
// ends with the front end however the front end ends (child_ending.h,
// exit_cleanup.h). Processing events lets the caller's handlers run during
// the call: the caller keeps its window from starting another batch.
#pragma once

#include "engine_command.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

struct RunLimits {
    std::chrono::milliseconds timeout = std::chrono::seconds(65535);
    std::chrono::milliseconds grace = std::chrono::seconds(5);  // SIGTERM to SIGKILL
};

// Asked after each poll; true stops the child as the time-out does (the
// program is ending), and the run then reads as timed out. None: never.
using StopRequest = std::function<bool()>;

struct CapturedRun {
    enum class Ending {
        NotStarted,  // startError says why
        Exited,      // exitCode holds the status (the engine's -1 reads 255)
        Signalled,   // signal holds the signal that ended it
        TimedOut,    // stopped at the time-out; signal holds the one that ended it
    };
    Ending ending = Ending::NotStarted;
    int exitCode = -1;  // -1 unless the child exited
    int signal = 0;     // 0 unless a signal ended the child
    QString startError;
    QString output;     // standard output and standard error, as written
};

CapturedRun RunCaptured(const QString &program, const QStringList &arguments,
                        const RunLimits &limits = RunLimits(), const StopRequest &stop = nullptr);

// One engine run for one row.
struct EngineRun {
    CapturedRun captured;
    // The target exists as a file after the run and is not the same file,
    // unchanged, as before it (a workbook left from an earlier run).
    bool workbookWritten = false;
};

// Processes pending events, runs the command and looks at its target before
// and after.
EngineRun RunEngine(const EngineCommand &command, const RunLimits &limits = RunLimits(),
                    const StopRequest &stop = nullptr);
