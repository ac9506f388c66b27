#include "workbook_oracle.h"

#include "run_process.h"

#include <unistd.h>

#include <vector>

#ifndef TESTSUPPORT_DIR
#error "TESTSUPPORT_DIR must name tests/support"
#endif

namespace testsupport {

oracle_result read_workbook(const std::string &path, text_reading reading) {
    oracle_result r;
    std::vector<std::string> command = {"/usr/bin/python3", TESTSUPPORT_DIR "/xls_dump.py"};
    if (reading == text_reading::as_declared) command.push_back("--as-declared");
    command.push_back(path);
    process_result p = run_process(command, 120);
    if (p.exit_code != 0) {
        r.complaint = p.err.empty() ? "reader exited with " + std::to_string(p.exit_code) : p.err;
        return r;
    }
    r.book = nlohmann::json::parse(p.out);
    // A workbook whose merged ranges hide text or overlap reads, but shows
    // less than it holds, and Excel refuses it.
    for (const auto &sheet : r.book["sheets"])
        for (const auto &fault : sheet["merge_faults"])
            r.complaint += sheet["name"].get<std::string>() + ": " + fault.get<std::string>() + "\n";
    r.ok = r.complaint.empty();
    return r;
}

std::string gnumeric_complaints(const std::string &path, bool &available) {
    available = access("/usr/bin/ssconvert", X_OK) == 0;
    if (!available) return std::string();
    temp_dir dir;
    process_result p = run_process({"/usr/bin/ssconvert", path, dir.file("out.csv")}, 120);
    std::string complaints = p.err;
    if (p.exit_code != 0) complaints += "\nssconvert exited with " + std::to_string(p.exit_code);
    return complaints;
}

}  // namespace testsupport
