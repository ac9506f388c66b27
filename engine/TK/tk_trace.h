// Tracing. Entries are written only while a tk_tracer lives; the engine never
// creates one, so a call costs one test and prints nothing. Never trace a
// password in the clear: pass it through tk_trace_secret().
#pragma once

#include "tk_singleton.h"

#include <cstdarg>
#include <string>

#if defined(__GNUC__)
#define TK_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define TK_PRINTF(a, b)
#endif

void tk_trace(int level, const char *format, ...) TK_PRINTF(2, 3);

// What a trace shows instead of a secret: "***", or "(empty)" for "".
std::string tk_trace_secret(const std::string &secret);

class tk_tracer : public tk_singleton<tk_tracer> {
public:
    tk_tracer(const std::string &log, int threshold_level, bool crlf, bool time_stamped);
    ~tk_tracer() override = default;

    // The live tracer; with none, raises tk_mail_assertion ("tk_singl", 66).
    static tk_tracer &current();

    // Writes one formatted entry; see tk_trace.
    void write(int level, const char *format, va_list args);

    std::string log_name;
    int threshold;
    bool add_crlf;
    bool enabled = true;
    bool truncated = false;
    bool time_stamp;
};
