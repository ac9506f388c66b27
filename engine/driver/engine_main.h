// The engine's main routine and its command line.
//
//   quorvinconv --src=FILE [--dest=FILE] [--pswd=TEXT] [--pages=RANGE] [--no_graph] [--help]
//
// Console contract: the usage text and the two source messages go to
// standard error; every tk_exception is reported by error_handler on standard
// output ("Error:" and the message, or "Internal error: "); each failure
// exits with -1 (status 255), a finished conversion with 0. Nothing the
// libraries print on standard error reaches it (tk_quiet_stderr).
#pragma once

#include <string>

// Values of --src=, --dest= and --pswd=; empty at start. The last one given wins.
extern std::string option_src;
extern std::string option_dest;
extern std::string option_pswd;

// The usage text, without a line break after its last line.
std::string usage_text();

// Applies every argument in order: --dest=, --pswd= and --src= store their
// values, --no_graph clears the converter's table recognition, --pages= sets
// its page list at once (may raise "Invalid page range"), --help writes the
// usage text and ends the process. Returns false when an argument matched no
// option. Needs the converter to exist.
bool parse_cmd_line(int argc, const char *const *argv);

// Raises level 1 "Destination file cannot be the source file." when both
// name one file (the same device and inode, whatever the spelling, through
// links too).
void check_not_source(const std::string &source, const std::string &destination);

// Raises level 1 for a destination that is a folder, an existing file that
// cannot be opened for writing, or one whose folder does not exist.
void check_destination(const std::string &destination);

// The whole run: creates the converter and the error handler, then checks and
// converts. Returns the process's exit code when it does not end it itself.
int engine_main(int argc, const char *const *argv);
