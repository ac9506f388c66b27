// Keeping the workbooks tests write, for comparing two builds file by file.
//
// When QUORVIN_KEEP_WORKBOOKS names a folder, every temporary folder a test
// used hands its ".xls" files there before it is removed, as
//   <folder>/<test>/<n>-<path inside the temporary folder, '/' as '_'>
// where <test> is the test's name (the --gtest_filter the test runner gave
// the process, else the program's name) and n counts the test's temporary
// folders, so that the same test names the same files on every run.
// Without the variable nothing is kept and nothing is read.
#pragma once

#include <string>

namespace testsupport {

void keep_workbooks_of(const std::string &temp_folder);

}  // namespace testsupport
