/*
 * Copies a finished temporary folder's .xls files into a folder named for the running test, but
 * only when the keep variable is set and not empty. test_name reads the process's own command line
 * to find that name. A counter shared by all calls in the process puts a prefix on each copy, so
 * the files of two temporary folders never collide.
 */
#include "kept_workbooks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// The test this process runs, as the runner named it.
std::string test_name() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string program;
    // Walks the NUL-separated arguments. The first argument gives the fallback name, but a gtest
    // filter found anywhere is returned at once.
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        const std::string arg = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string filter = "--gtest_filter=";
        if (arg.compare(0, filter.size(), filter) == 0) return arg.substr(filter.size());
        if (program.empty()) program = fs::path(arg).filename().string();
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return program;
}

}  // namespace

void keep_workbooks_of(const std::string &temp_folder) {
    const char *keep = std::getenv("QUORVIN_KEEP_WORKBOOKS");
    if (!keep || !*keep) return;
    // Counts only calls that pass the check above, so the numbers follow the order of those calls
    // within the process.
    static int folders = 0;
    const int n = ++folders;
    std::error_code ec;
    const fs::path into = fs::path(keep) / test_name();
    // Errors go into ec instead of throwing, and ec is shared, so any failure, a failed copy
    // included, ends the walk and leaves the earlier copies in place.
    for (fs::recursive_directory_iterator it(temp_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".xls") continue;
        std::string name = fs::relative(it->path(), temp_folder, ec).string();
        for (char &c : name)
            if (c == '/') c = '_';
        fs::create_directories(into, ec);
        fs::copy_file(it->path(), into / (std::to_string(n) + "-" + name), fs::copy_options::overwrite_existing, ec);
    }
}

}  // namespace testsupport
