/*
 * Checks that tk_fname turns a path into an absolute, normalised drive, folder, name and
 * extension, and that full_path rebuilds a path from those parts after they are edited. Relative
 * names resolve against the current folder, and an empty name against the program's folder. Two
 * failures raise assertions: a null name, and a relative name while the current folder cannot be
 * read.
 */
#include "tk_fname.h"

#include "run_process.h"
#include "tk_exception.h"
#include "tk_utils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

// Returns an empty string when getcwd fails, for example once the current folder was removed.
std::string current_dir() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

struct split_case {
    const char *path;
    const char *dir;
    const char *name;
    const char *ext;
};

void PrintTo(const split_case &c, std::ostream *os) { *os << c.path; }

class FnameSplit : public ::testing::TestWithParam<split_case> {};

// drive is empty for every POSIX path here.
TEST_P(FnameSplit, Parts) {
    const split_case &c = GetParam();
    const tk_fname f(c.path);
    EXPECT_EQ(f.drive, "");
    EXPECT_EQ(f.dir, c.dir);
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.ext, c.ext);
}

// Only the last dot after the last slash starts the extension ("a.b.pdf" gives "a.b" and ".pdf"),
// a dot in a folder name is not one, and ".pdf" alone is all extension. "." and ".." are resolved,
// repeated slashes collapse, ".." above the root stays at "/", and a backslash is an ordinary
// character.
INSTANTIATE_TEST_SUITE_P(Absolute, FnameSplit,
                         ::testing::Values(split_case{"/data/in/report.pdf", "/data/in/", "report", ".pdf"},
                                           split_case{"/data/in/report", "/data/in/", "report", ""},
                                           split_case{"/data/a.b.pdf", "/data/", "a.b", ".pdf"},
                                           split_case{"/data.d/report", "/data.d/", "report", ""},
                                           split_case{"/data/.pdf", "/data/", "", ".pdf"},
                                           split_case{"/data/in/", "/data/in/", "", ""},
                                           split_case{"/data/./in/../out.pdf", "/data/", "out", ".pdf"},
                                           split_case{"//data///x.pdf", "/data/", "x", ".pdf"},
                                           split_case{"/../../x.pdf", "/", "x", ".pdf"},
                                           split_case{"/back\\slash.pdf", "/", "back\\slash", ".pdf"}));

// dir always ends in one slash, so a current folder of "/" yields "/" rather than "//".
TEST(Fname, RelativeNameResolvesAgainstCurrentFolder) {
    const std::string cwd = current_dir();
    const tk_fname f("sub/../report.pdf");
    EXPECT_EQ(f.dir, cwd == "/" ? "/" : cwd + "/");
    EXPECT_EQ(f.full_path(), f.dir + "report.pdf");
    EXPECT_EQ(tk_fname("report.pdf").drive_dir(), f.dir);
}

TEST(Fname, SetExtThenRebuild) {
    tk_fname f("/data/in/report.pdf");
    f.set_ext(".xls");
    EXPECT_EQ(f.full_path(), "/data/in/report.xls");
    tk_fname bare("/data/in/report");
    bare.set_ext(".xls");
    EXPECT_EQ(bare.full_path(), "/data/in/report.xls");
}

// set_ext prepends the dot when it is missing and clears the extension on an empty string.
TEST(Fname, SetExtAddsTheDotOrClears) {
    tk_fname f("/x/a.pdf");
    f.set_ext("xls");
    EXPECT_EQ(f.ext, ".xls");
    f.set_ext(".xls");
    EXPECT_EQ(f.ext, ".xls");
    f.set_ext("");
    EXPECT_EQ(f.ext, "");
    EXPECT_EQ(f.full_path(), "/x/a");
}

// Fields edited by hand are mended on rebuild: "/y", "a" and "txt" give "/y/a.txt".
TEST(Fname, FullPathMendsMissingSeparatorAndDot) {
    tk_fname f("/x/a.pdf");
    f.dir = "/y";
    f.ext = "txt";
    EXPECT_EQ(f.full_path(), "/y/a.txt");
}

// An empty name takes the folder and extension of the running program but no name.
TEST(Fname, EmptyNameIsTheProgramsFolderWithoutName) {
    const tk_fname f("");
    const tk_fname exe(tk_get_exe_path());
    EXPECT_EQ(f.dir, exe.dir);
    EXPECT_EQ(f.name, "");
    EXPECT_EQ(f.ext, exe.ext);
}

TEST(Fname, NullNameRaisesLine28) {
    try {
        tk_fname f(static_cast<const char *>(nullptr));
        FAIL() << "no assertion";
    } catch (const tk_mail_assertion &a) {
        EXPECT_EQ(a.message, tk_make_assertion_text("tk_fname.cpp", 28));
    }
}

// The temporary folder is removed at the end of the inner scope while it is still current. The
// outcome is stored in raised, not asserted at once, so the chdir back always runs before any
// check can stop the test and leave later tests in a missing folder.
TEST(Fname, UnreadableCurrentFolderRaisesLine36) {
    const std::string saved = current_dir();
    std::string gone;
    {
        testsupport::temp_dir dir;
        gone = dir.path();
        ASSERT_EQ(chdir(gone.c_str()), 0);
    }  // the folder is removed while it is current
    bool raised = false;
    try {
        tk_fname f("report.pdf");
    } catch (const tk_mail_assertion &a) {
        raised = a.message == tk_make_assertion_text("tk_fname.cpp", 36);
    }
    // An absolute name needs no current folder.
    EXPECT_EQ(tk_fname("/x/y.pdf").full_path(), "/x/y.pdf");
    ASSERT_EQ(chdir(saved.c_str()), 0);
    EXPECT_TRUE(raised);
}

}  // namespace
