/*
 * Builds a report from a caught exception and prints it, ending the process at the internal and
 * fatal levels. The text comes from the converter's table when it has an entry for the code, and
 * otherwise from the exception's own message. fatal_error reports a plain text the same way and
 * ends the process.
 */
#include "error_handler.h"

#include "tk_console.h"
#include "tk_trace.h"

#include <cstdio>
#include <cstdlib>

tk_error_converter::tk_error_converter() { tk_trace(2, "tk_error_converter::empty ctor"); }

std::string tk_error_converter::convert(int code) const {
    tk_trace(2, "tk_error_converter::convert(%d)", code);
    auto it = messages.find(code);
    if (it == messages.end()) {
        tk_trace(1, "Error message not found!");
        return std::string();
    }
    tk_trace(1, "Error message has been found: %s", it->second.c_str());
    return it->second;
}

error_handler::error_handler() { tk_trace(2, "error_handler::empty ctor"); }

namespace {
[[noreturn]] void end_process() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(-1);
}
}  // namespace

void error_handler::handle(const tk_exception &e) {
    tk_trace(2, "error_handler::handle");
    // Internal errors skip the prefix, the converter and quiet: the raw message is printed and the
    // process ends.
    if (e.level == tk_exception::level_internal) {
        tk_trace(3, "Internal error:\n%s", e.message.c_str());
        std::fprintf(stdout, "Internal error: %s\n", e.message.c_str());
        end_process();
    }
    std::string text;
    if (!prefix.empty()) text = prefix + ": ";
    const std::string replacement = converter.convert(e.code);
    text += replacement.empty() ? e.message : replacement;
    tk_trace(3, "Error:\n%s", text.c_str());
    // Line feeds become blanks only in the printed text; the trace above keeps them.
    for (char &c : text)
        if (c == '\n') c = ' ';
    if (!quiet) {
        std::fputs("Error:\n", stdout);
        std::fflush(stdout);
        std::fprintf(stdout, "%s\n", text.c_str());
        std::fflush(stdout);
    }
    // Fatal errors end the process even when quiet has held back the report.
    if (e.level == tk_exception::level_fatal) {
        tk_trace(1, "Got 1-level error");
        end_process();
    }
    tk_trace(1, "Got 0-level error");
}

void fatal_error(const std::string &text) {
    tk_trace(3, "%s", text.c_str());
    tk_error_line(text);
    end_process();
}
