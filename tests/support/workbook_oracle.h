// Reads a workbook through readers no one here wrote (xlrd and olefile, run
// with Debian's /usr/bin/python3) and hands back what they read.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

struct oracle_result {
    bool ok = false;          // the readers opened the file
    std::string complaint;    // what they said when they did not
    nlohmann::json book;      // see tests/support/xls_dump.py for the fields
};

oracle_result read_workbook(const std::string &path);

// ssconvert (Gnumeric) converts the workbook to CSV; returns its standard
// error, or sets available=false when ssconvert is not installed.
std::string gnumeric_complaints(const std::string &path, bool &available);

}  // namespace testsupport
