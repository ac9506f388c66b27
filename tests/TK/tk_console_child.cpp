// A child process for the console tests: error_handler and fatal_error end
// the process, so the tests run them here and look at streams and exit code.
//
//   handle <level> <message>     handle a tk_exception on a local handler
//   via-instance <level> <msg>   the same, reached through the singleton
//   assert <file> <line>         handle a tk_mail_assertion
//   fatal <text>                 fatal_error
//   trace                        tk_trace calls with no tracer
//   file-exist <path> <mode>     exit 0 when tk_is_file_exist holds, else 1
//   quiet [closed]               under tk_quiet_stderr (with descriptor 2
//                                closed first): library-like writes to
//                                descriptor 2, then fatal_error "own line"
//                                (exit -1); with "closed", a file opened
//                                afterwards must not take descriptor 2
#include "error_handler.h"
#include "tk_console.h"
#include "tk_exception.h"
#include "tk_trace.h"
#include "tk_utils.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <string>

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "handle" && argc == 4) {
        error_handler handler;
        handler.handle(tk_exception(argv[3], std::atoi(argv[2])));
        return 0;
    }
    if (mode == "via-instance" && argc == 4) {
        error_handler handler;
        try {
            throw tk_exception(argv[3], std::atoi(argv[2]));
        } catch (const tk_exception &e) {
            error_handler::instance().handle(e);
        }
        return 0;
    }
    if (mode == "assert" && argc == 4) {
        error_handler handler;
        try {
            throw tk_mail_assertion(argv[2], std::atoi(argv[3]));
        } catch (const tk_exception &e) {
            handler.handle(e);
        }
        return 0;
    }
    if (mode == "fatal" && argc == 3) fatal_error(argv[2]);
    if (mode == "trace") {
        tk_trace(1, "level %d", 1);
        tk_trace(3, "Error:\n%s", "text");
        tk_trace(2, "%s", tk_trace_secret("secret").c_str());
        return 0;
    }
    if (mode == "file-exist" && argc == 4) return tk_is_file_exist(argv[2], std::atoi(argv[3])) ? 0 : 1;
    if (mode == "quiet" && argc <= 3) {
        const bool closed = argc == 3 && std::string(argv[2]) == "closed";
        if (closed) ::close(STDERR_FILENO);
        const tk_quiet_stderr quiet;
        std::fprintf(stderr, "library noise\n");
        std::fflush(stderr);
        if (::write(STDERR_FILENO, "raw noise\n", 10) != 10) return 97;
        if (closed) {
            const int fd = ::open("/dev/null", O_RDONLY);
            if (fd == STDERR_FILENO) return 98;
        }
        fatal_error("own line");
    }
    return 99;
}
