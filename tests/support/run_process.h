// Runs a program as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct process_result {
    int exit_code = -1;        // 0..255, or -1 when killed
    int signal = 0;            // the signal that ended it, 0 if none
    bool timed_out = false;
    std::string out;           // standard output
    std::string err;           // standard error
};

// argv[0] is the program path (no PATH search unless it has no '/').
// stdin is /dev/null. The child is killed after timeout_seconds.
process_result run_process(const std::vector<std::string> &argv, double timeout_seconds = 60.0,
                           const std::string &working_dir = std::string());

// A fresh folder under the system's temporary path, removed with its contents
// when the object goes.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;
    const std::string &path() const { return dir; }
    std::string file(const std::string &name) const { return dir + "/" + name; }

private:
    std::string dir;
};

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);

}  // namespace testsupport
