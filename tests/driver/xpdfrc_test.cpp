/*
 * Checks the reader of xpdfrc settings files. Parsing fills an xpdfrc_settings from four keywords
 * and leaves every other field at its default: Latin1 encoding, empty end-of-line name, tiny
 * characters off and antialiasing on. Candidate paths are the home folder's file, then the program
 * folder's. Loading reads only the first candidate that is a regular file.
 */
#include "xpdfrc.h"

#include "run_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::temp_dir;
using testsupport::write_file;

// Every other keyword, even one naming a file or a quoted pipe, leaves the four checked fields
// alone. A trailing comment after a value is dropped, and the CR before LF does not stick to
// "dos".
TEST(Xpdfrc, HonoursItsFourKeywordsAndIgnoresTheRest) {
    xpdfrc_settings s;
    xpdfrc_parse("# comment\n"
                 "textEncoding UTF-8\n"
                 "textEOL dos\r\n"
                 "textKeepTinyChars yes\n"
                 "vectorAntialias no  # trailing comment\n"
                 "include /etc/passwd\n"
                 "printCommands yes\n"
                 "psFile \"|rm -rf /\"\n",
                 s);
    EXPECT_EQ(s.text_encoding, "UTF-8");
    EXPECT_EQ(s.text_eol, "dos");
    EXPECT_TRUE(s.keep_tiny_chars);
    EXPECT_FALSE(s.vector_antialias);
}

// Each line is wrong in one way: a missing value, a yes/no value that is neither, two values, or
// an end-of-line name that is not accepted. Each leaves its field at the default.
TEST(Xpdfrc, MalformedLinesLeaveTheDefaults) {
    xpdfrc_settings s;
    xpdfrc_parse("textEncoding\nvectorAntialias maybe\ntextKeepTinyChars yes no\ntextEOL vms\n", s);
    EXPECT_EQ(s.text_encoding, "Latin1");
    EXPECT_EQ(s.text_eol, "");
    EXPECT_FALSE(s.keep_tiny_chars);
    EXPECT_TRUE(s.vector_antialias);
}

// The quotes are stripped and may enclose a space, and the later line overwrites the earlier one.
TEST(Xpdfrc, QuotedValuesAndLastLineWins) {
    xpdfrc_settings s;
    xpdfrc_parse("textEncoding \"Latin1\"\ntextEncoding \"Bogus Map\"\n", s);
    EXPECT_EQ(s.text_encoding, "Bogus Map");
}

// A trailing slash on the home path is not doubled, and a null home gives the bare file name.
TEST(Xpdfrc, CandidatesAreHomeThenProgramFolder) {
    EXPECT_EQ(xpdfrc_candidates("/home/u", "/opt/q/"), (std::vector<std::string>{"/home/u/xpdfrc", "/opt/q/xpdfrc"}));
    EXPECT_EQ(xpdfrc_candidates("/home/u/", "/opt/q/")[0], "/home/u/xpdfrc");
    EXPECT_EQ(xpdfrc_candidates(nullptr, "/opt/q/")[0], "xpdfrc");
}

// The first load finds no home file and reads the program folder's. Once the home file exists,
// only it is read, so antialiasing keeps its default.
TEST(Xpdfrc, FirstRegularFileWins) {
    temp_dir home, exe;
    write_file(exe.file("xpdfrc"), "vectorAntialias no\n");
    const std::vector<std::string> both = {home.file("xpdfrc"), exe.file("xpdfrc")};
    EXPECT_FALSE(xpdfrc_load(both).vector_antialias);   // the home file is missing

    write_file(home.file("xpdfrc"), "textKeepTinyChars yes\n");
    const xpdfrc_settings s = xpdfrc_load(both);
    EXPECT_TRUE(s.keep_tiny_chars);
    EXPECT_TRUE(s.vector_antialias);   // the second file is not read
}

// Opening a FIFO for reading could block, so this test completes only if load skips non-regular
// files before opening them. Both are skipped here, and the defaults stay.
TEST(Xpdfrc, FolderOrFifoIsSkippedWithoutBlocking) {
    temp_dir home, exe;
    ASSERT_EQ(mkfifo(home.file("xpdfrc").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(exe.file("xpdfrc").c_str(), 0700), 0);
    const xpdfrc_settings s = xpdfrc_load({home.file("xpdfrc"), exe.file("xpdfrc")});
    EXPECT_EQ(s.text_encoding, "Latin1");
}

}  // namespace
