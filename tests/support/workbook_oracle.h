// Reads a workbook through readers no one here wrote (xlrd and olefile, run
// with Debian's /usr/bin/python3) and hands back what they read.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

struct oracle_result {
    // The readers opened the file, no merged range of it hides a cell's text
    // or shares a place with another range, and no text cell starts or ends
    // with a blank or holds a control character.
    bool ok = false;
    std::string complaint;    // what they said, or what is at fault
    nlohmann::json book;      // see tests/support/xls_dump.py for the fields
};

// How the readers decode the workbook's 8-bit text: as code page 1252
// whatever the file says, or as the file's own CODEPAGE record declares (a
// workbook without one then reads as ASCII, and accents fail).
enum class text_reading { cp1252, as_declared };

oracle_result read_workbook(const std::string &path, text_reading reading = text_reading::cp1252);

// ssconvert (Gnumeric) converts the workbook to CSV; returns its standard
// error, or sets available=false when ssconvert is not installed.
std::string gnumeric_complaints(const std::string &path, bool &available);

}  // namespace testsupport
