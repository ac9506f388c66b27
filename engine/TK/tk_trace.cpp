/*
 * Writes formatted trace entries to the live tracer's log file, when a tracer exists. Each entry
 * reopens the file for appending and closes it again, so nothing stays open between entries. The
 * first write of a tracer empties the log first, even when that entry falls below the threshold.
 */
#include "tk_trace.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

void tk_trace(int level, const char *format, ...) {
    // With no tracer, the arguments are never formatted.
    if (!tk_tracer::exists()) return;
    va_list args;
    va_start(args, format);
    tk_tracer::current().write(level, format, args);
    va_end(args);
}

std::string tk_trace_secret(const std::string &secret) {
    // A fixed mask: neither the text nor its length shows.
    return secret.empty() ? std::string("(empty)") : std::string("***");
}

tk_tracer::tk_tracer(const std::string &log, int threshold_level, bool crlf, bool time_stamped)
    : log_name(log), threshold(threshold_level), add_crlf(crlf), time_stamp(time_stamped) {}

tk_tracer &tk_tracer::current() {
    tk_tracer *tracer = instance_or_null();
    if (!tracer) throw tk_mail_assertion("tk_singl", 66);
    return *tracer;
}

void tk_tracer::write(int level, const char *format, va_list args) {
    if (!enabled) return;
    // The log is emptied once per tracer object, before the threshold check.
    if (!truncated) {
        if (std::FILE *f = std::fopen(log_name.c_str(), "wb")) std::fclose(f);
        truncated = true;
    }
    if (level < threshold) return;
    // Reopened for each entry, so every entry is written out and closed before write returns.
    std::FILE *f = std::fopen(log_name.c_str(), "ab");
    if (!f) return;
    if (time_stamp) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills a local struct instead of a shared static result.
        localtime_r(&now, &local);
        std::fprintf(f, "%02d:%02d:%02d ", local.tm_hour, local.tm_min, local.tm_sec);
    }
    std::vfprintf(f, format, args);
    if (add_crlf) std::fputs("\r\n", f);
    std::fclose(f);
}
