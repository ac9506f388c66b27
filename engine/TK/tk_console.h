// The engine's standard error while it works.
//
// Some libraries print straight to file descriptor 2, past every error
// callback (an allocator refusing a bogus size, a JPEG decoder's warnings).
// While a tk_quiet_stderr lives, descriptor 2 points to the null device, and
// the engine's own standard-error lines (usage text, source messages, the
// text of a standard exception) go through tk_error_line to the real one.
//
// One guard at a time, made first by the main routine. Without a guard,
// tk_error_line writes to descriptor 2.
#pragma once

#include <string>

class tk_quiet_stderr {
public:
    // Never fails: without a null device standard error stays as it is. A
    // descriptor 2 that was closed gets the null device too, so that no file
    // the engine opens later can take its place.
    tk_quiet_stderr();
    // Points descriptor 2 back to the real standard error.
    ~tk_quiet_stderr();
    tk_quiet_stderr(const tk_quiet_stderr &) = delete;
    tk_quiet_stderr &operator=(const tk_quiet_stderr &) = delete;
};

// Writes `text` and a line break to the real standard error at once
// (unbuffered); failures are ignored.
void tk_error_line(const std::string &text);
