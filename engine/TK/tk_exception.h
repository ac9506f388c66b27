// The engine's failure objects. Every failure a user may see travels as a
// tk_exception; its level decides whether the run goes on.
#pragma once

#include <exception>
#include <string>

class tk_exception : public std::exception {
public:
    enum { level_report = 0, level_fatal = 1, level_internal = 2 };

    // An empty text is stored as "Unknown exception".
    tk_exception(const std::string &text, int lvl);
    ~tk_exception() override = default;

    const char *what() const noexcept override { return message.c_str(); }

    std::string message;
    int code = 0;   // nothing in the engine sets another value
    int level;
};

// Raised by internal consistency checks: level 2, and a message naming the
// source and line as hexadecimal character codes.
class tk_mail_assertion : public tk_exception {
public:
    tk_mail_assertion(const char *file, int line);
};

// "Internal error: \ncode=" followed by the hex codes of "<file>\<line>".
std::string tk_make_assertion_text(const char *file, int line);

// Ends a conversion without any console output. Nothing in the engine throws it.
struct tk_final_exception {};
