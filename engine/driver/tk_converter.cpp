/*
 * Gives the converter bases a polling default; since is_done() returns false unless overridden,
 * the default loop never ends.
 */
#include "tk_converter.h"

#include "tk_trace.h"

#include <chrono>
#include <thread>

void tk_converter_base::convert() {
    while (!is_done()) idle();
    done();
}

void tk_converter_base::idle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

tk_converter::tk_converter() { tk_trace(2, "tk_converter::ctor"); }
