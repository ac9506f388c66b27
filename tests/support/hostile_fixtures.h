// Inputs that once crashed the engine or let library text reach the console,
// for its end-to-end tests and its robustness corpus: pages with images the
// libraries refuse as declared, and documents opened with passwords longer
// than their security handler reads. Each converts to a workbook holding the
// page's line "HOSTILE <name>", with nothing on either stream.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct hostile_input {
    std::string name;       // also a file name: letters, digits and '-'
    std::string pdf;
    std::string password;   // for --pswd=, empty for none
};

// A baseline JPEG of 8 x 8 grey pixels; with `garbage_before_scan`, two stray
// bytes before its start-of-scan marker, which the decoder warns about.
std::string grey_jpeg(bool garbage_before_scan);

// The names of the hostile inputs, in a fixed order; builds nothing.
std::vector<std::string> hostile_input_names();

// The hostile input of that name (one of hostile_input_names()). Needs qpdf
// for the encrypted ones; throws std::invalid_argument for another name and
// std::runtime_error when qpdf fails.
hostile_input hostile_input_named(const std::string &name);

// Every hostile input, in the order of hostile_input_names().
std::vector<hostile_input> hostile_inputs();

}  // namespace testsupport
