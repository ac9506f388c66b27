// Turns a caught tk_exception into the engine's console report and exit code.
//   level 2: "Internal error: " + message on stdout, exit -1 (status 255).
//   level 1: "Error:" then the message, line feeds as blanks, on stdout, exit -1.
//   level 0: as level 1, then returns.
// fatal_error writes its text on the real standard error (tk_error_line) and
// exits -1.
#pragma once

#include "tk_exception.h"
#include "tk_singleton.h"

#include <map>
#include <string>

class tk_error_converter {
public:
    tk_error_converter();
    // The replacement text for a code, or "" when it has none.
    std::string convert(int code) const;

private:
    std::map<int, std::string> messages;
};

class error_handler : public tk_singleton<error_handler> {
public:
    error_handler();
    ~error_handler() override = default;

    // Returns only for level 0.
    void handle(const tk_exception &e);

    std::string prefix;
    bool quiet = false;
    tk_error_converter converter;
};

[[noreturn]] void fatal_error(const std::string &text);
