/*
 * Checks the helper functions: tk_split and the trims on edge inputs, the path of the running
 * program, folder and file existence checks, and tk_dir_changer. Tests that move the current
 * folder record it first and restore it with chdir, since nothing restores it for them. The
 * read-only check runs in the console child so that it can drop root privileges without affecting
 * this process.
 */
#include "tk_utils.h"

#include "run_process.h"
#include "tk_fname.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Returns an empty string when getcwd fails.
std::string current_dir() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

struct split_case {
    const char *text;
    char delim;
    std::vector<std::string> items;
};

void PrintTo(const split_case &c, std::ostream *os) { *os << '"' << c.text << "\" at " << c.delim; }

class Split : public ::testing::TestWithParam<split_case> {};

TEST_P(Split, Items) { EXPECT_EQ(tk_split(GetParam().text, GetParam().delim), GetParam().items); }

// Empty text gives no items, yet "," gives two empty ones; a trailing delimiter adds an empty last
// item, and blanks around items are kept.
INSTANTIATE_TEST_SUITE_P(Cases, Split,
                         ::testing::Values(split_case{"", ',', {}}, split_case{"1,,3", ',', {"1", "", "3"}},
                                           split_case{"3-", '-', {"3", ""}}, split_case{",", ',', {"", ""}},
                                           split_case{"1-5", ',', {"1-5"}},
                                           split_case{" 2 , 4", ',', {" 2 ", " 4"}}));

// The string holds 6 bytes with a NUL at index 3; splitting stops there, so "1,2\0,3" gives only
// "1" and "2".
TEST(Split, NulEndsTheText) {
    EXPECT_EQ(tk_split(std::string("1,2\0,3", 6), ','), (std::vector<std::string>{"1", "2"}));
}

// Only spaces are trimmed: a tab or line feed at either end stays.
TEST(Trim, OnlyBlanksCount) {
    EXPECT_EQ(tk_rtrim("   "), "");
    EXPECT_EQ(tk_ltrim("   "), "");
    EXPECT_EQ(tk_rtrim(""), "");
    EXPECT_EQ(tk_trim(" 5 "), "5");
    EXPECT_EQ(tk_trim("  a b  "), "a b");
    EXPECT_EQ(tk_ltrim("  x "), "x ");
    EXPECT_EQ(tk_rtrim("  x "), "  x");
    EXPECT_EQ(tk_trim("\t5 "), "\t5");
    EXPECT_EQ(tk_trim(" 5\n"), "5\n");
}

// Comparing inode numbers with /proc/self/exe accepts any path naming the same file. dir must end
// in '/', be a prefix of exe, and leave no further slash, so the program lies directly in that
// folder.
TEST(ExePath, IsThisProgram) {
    const std::string exe = tk_get_exe_path();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    struct stat self {}, named {};
    ASSERT_EQ(stat("/proc/self/exe", &self), 0);
    ASSERT_EQ(stat(exe.c_str(), &named), 0);
    EXPECT_EQ(self.st_ino, named.st_ino);
    const std::string dir = tk_get_exe_dir();
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(exe.compare(0, dir.size(), dir), 0);
    EXPECT_EQ(exe.find('/', dir.size()), std::string::npos);
}

// dir is declared before file, so the folder exists when file's initializer runs.
class FileTests : public ::testing::Test {
protected:
    testsupport::temp_dir dir;
    std::string file = dir.file("a.pdf");
    void SetUp() override { testsupport::write_file(file, "%PDF"); }
};

// A trailing slash is accepted, a regular file is not a path, and the check leaves the current
// folder unchanged.
TEST_F(FileTests, PathExist) {
    const std::string before = current_dir();
    EXPECT_TRUE(tk_is_path_exist(""));  // the program's own folder
    EXPECT_TRUE(tk_is_path_exist(dir.path()));
    EXPECT_TRUE(tk_is_path_exist(dir.path() + "/"));
    EXPECT_FALSE(tk_is_path_exist(file));
    EXPECT_FALSE(tk_is_path_exist(dir.file("missing")));
    EXPECT_EQ(current_dir(), before);
}

// Mode 0 is accepted for a regular file; a folder, a missing name and an empty name all fail.
TEST_F(FileTests, FileExist) {
    EXPECT_TRUE(tk_is_file_exist(file, tk_access_read));
    EXPECT_TRUE(tk_is_file_exist(file, tk_access_read_write));
    EXPECT_TRUE(tk_is_file_exist(file, 0));
    EXPECT_FALSE(tk_is_file_exist(dir.path(), tk_access_read));
    EXPECT_FALSE(tk_is_file_exist(dir.path(), tk_access_read_write));
    EXPECT_FALSE(tk_is_file_exist(dir.file("missing"), tk_access_read));
    EXPECT_FALSE(tk_is_file_exist("", tk_access_read));
}

// A FIFO is not a file; the test hanging here would mean the check waits on the pipe.
TEST_F(FileTests, FifoIsNoFileAndNeverBlocks) {
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(tk_is_file_exist(fifo, tk_access_read));
    EXPECT_FALSE(tk_is_file_exist(fifo, tk_access_read_write));
}

// Root may write any file, so the read-only case runs as an unprivileged user.
TEST_F(FileTests, ReadOnlyFileIsReadableNotWritable) {
    // 0755 lets the unprivileged user enter the temporary folder; 0444 removes write permission
    // from the file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    std::vector<std::string> prefix;
    // As root, setpriv runs the child as user and group 65534 with no extra groups, since root
    // could write the file anyway.
    if (geteuid() == 0) prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // The child exits 0 when tk_is_file_exist holds for the given mode and 1 otherwise.
    auto check = [&](const std::string &mode) {
        std::vector<std::string> argv = prefix;
        argv.insert(argv.end(), {TK_CONSOLE_CHILD, "file-exist", file, mode});
        return testsupport::run_process(argv, 30).exit_code;
    };
    // The first mode must hold on the read-only file and the second must not.
    EXPECT_EQ(check("16384"), 0);
    EXPECT_EQ(check("1"), 1);
}

// Each changer records the folder current when it was built, so the second one saves the program's
// folder set by the first. saved_dir has no trailing slash, hence the appended "/" before
// comparing.
TEST_F(FileTests, DirChangerRemembersAndChanges) {
    const std::string before = current_dir();
    {
        tk_dir_changer own("");  // the program's own folder
        EXPECT_TRUE(own.changed);
        EXPECT_EQ(own.saved_dir, before);
        EXPECT_EQ(current_dir() + "/", tk_get_exe_dir());

        tk_dir_changer changer(dir.path());
        EXPECT_TRUE(changer.changed);
        EXPECT_EQ(tk_fname(changer.saved_dir + "/").dir, tk_get_exe_dir());

        // A missing folder leaves changed false and the current folder as it was.
        tk_dir_changer missing(dir.file("missing"));
        EXPECT_FALSE(missing.changed);
    }
    // It never changes back by itself; the failed change left the folder be.
    EXPECT_EQ(tk_fname(current_dir() + "/").dir, tk_fname(dir.path() + "/").dir);
    // Restores the starting folder by hand, since the changers did not.
    ASSERT_EQ(chdir(before.c_str()), 0);
}

}  // namespace
