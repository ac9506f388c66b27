/*
 * Builds exception messages: an empty text becomes a default one, and an assertion's message
 * spells its source and line as two hex digits per byte, with a trace entry on construction.
 */
#include "tk_exception.h"

#include "tk_trace.h"

#include <cstdio>

tk_exception::tk_exception(const std::string &text, int lvl)
    : message(text.empty() ? std::string("Unknown exception") : text), level(lvl) {}

std::string tk_make_assertion_text(const char *file, int line) {
    const std::string where = std::string(file ? file : "") + "\\" + std::to_string(line);
    std::string text = "Internal error: \ncode=";
    // Two hex digits and the terminator fit exactly.
    char pair[3];
    for (unsigned char c : where) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        text += pair;
    }
    return text;
}

tk_mail_assertion::tk_mail_assertion(const char *file, int line)
    : tk_exception(tk_make_assertion_text(file, line), level_internal) {
    tk_trace(2, "tk_mail_assertion::ctor(%s,%d)", file ? file : "", line);
}
