// Bases of the conversion driver. The engine overrides only convert(), so the
// default idle loop never runs.
#pragma once

#include <string>

class tk_converter_base {
public:
    virtual ~tk_converter_base() = default;
    // By default: idle() until is_done(), then done().
    virtual void convert();
    virtual bool is_done() { return false; }
    // By default sleeps 100 ms.
    virtual void idle();
    virtual void done() {}
};

class tk_converter : public tk_converter_base {
public:
    tk_converter();

    std::string source;
    std::string destination;
};
