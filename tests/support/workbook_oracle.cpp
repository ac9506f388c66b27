#include "workbook_oracle.h"

#include "run_process.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#ifndef TESTSUPPORT_DIR
#error "TESTSUPPORT_DIR must name tests/support"
#endif

namespace testsupport {

namespace {

// A space, a tab or a no-break space (UTF-8 as the readers hand text back).
bool starts_with_blank(const std::string &text) {
    return text[0] == ' ' || text[0] == '\t' || text.compare(0, 2, "\xC2\xA0") == 0;
}
bool ends_with_blank(const std::string &text) {
    return text.back() == ' ' || text.back() == '\t' ||
           (text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xA0") == 0);
}

// A text cell that starts or ends with a blank makes lookups and
// comparisons of its value fail, and one holding a control character makes
// readers warn, drop it or break the line; no workbook of the suite may hold
// one. Returns what is wrong with the first such cell, or an empty text.
std::string stray_text_cell(const nlohmann::json &book) {
    for (const auto &sheet : book["sheets"]) {
        for (const auto &cell : sheet["cells"]) {
            if (cell["type"] != "text") continue;
            const std::string &text = cell["value"].get_ref<const std::string &>();
            if (text.empty()) continue;
            const char *fault = nullptr;
            if (ends_with_blank(text))
                fault = "ends with a blank";
            else if (starts_with_blank(text))
                fault = "starts with a blank";
            else if (std::any_of(text.begin(), text.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7F; }))
                fault = "holds a control character";
            if (fault != nullptr)
                return std::string("a text cell ") + fault + ": " + sheet["name"].get<std::string>() + " (" +
                       cell["row"].dump() + ", " + cell["col"].dump() + "): " + nlohmann::json(text).dump();
        }
    }
    return std::string();
}

}  // namespace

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
    const std::string stray = stray_text_cell(r.book);
    if (!stray.empty()) r.complaint += stray + "\n";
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
