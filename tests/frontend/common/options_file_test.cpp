// "Tabulark.ini": reading what a file holds, writing and reading back, and
// where the file lies.
#include "frontend_test_support.h"
#include "options_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

namespace {

// What recentOutputFolder gives back when the file holds no usable folder; every read case without
// a folder expects exactly this text.
const QString Fallback = QStringLiteral("/home/user/Documents/Quorvin PDF to Excel/");

// Each test gets a new temporary folder. path() is Tabulark.ini inside it, and readFile gives an
// empty array when the file cannot be read.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("Tabulark.ini")); }
    void writeFile(const QByteArray &bytes) const { ASSERT_TRUE(frontendtest::writeBytes(path(), bytes)); }
    QByteArray readFile() const { return frontendtest::readBytes(path()).value_or(QByteArray()); }
    QTemporaryDir dir_;
};

struct ReadCase {
    const char *name;
    // Holds the raw bytes to write. They go into a QByteArray, so NUL bytes survive.
    std::optional<QByteArray> file;  // none: no file
    bool samePath;
    QString folder;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class OptionsReadTest : public OptionsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OptionsReadTest, GivesModeAndFolder)
{
    const ReadCase &c = GetParam();
    // Without a file, OptionsFile has to cope with a path that does not exist.
    if (c.file)
        writeFile(*c.file);
    const OptionsFile options(path());
    EXPECT_EQ(options.outputToSamePath(), c.samePath);
    EXPECT_EQ(options.recentOutputFolder(Fallback), c.folder);
}

// Only a value that reads as the number 1 turns the flag on: "1", " 1 " and "01" do, while "2",
// "1abc" and an empty value do not. Only keys under the exact section [Options] count.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionsReadTest,
    ::testing::Values(
        ReadCase{"NoFile", std::nullopt, false, Fallback},
        ReadCase{"Flag1", "[Options]\nOutputToSamePath=1\nRecentOutputFolder=/data/out/\n", true,
                 "/data/out/"},
        ReadCase{"Flag0", "[Options]\nOutputToSamePath=0\nRecentOutputFolder=/data/out/\n", false,
                 "/data/out/"},
        ReadCase{"Flag2", "[Options]\nOutputToSamePath=2\n", false, Fallback},
        ReadCase{"Flag1abc", "[Options]\nOutputToSamePath=1abc\n", false, Fallback},
        ReadCase{"FlagWithBlanks", "[Options]\nOutputToSamePath = 1 \n", true, Fallback},
        ReadCase{"FlagLeadingZero", "[Options]\nOutputToSamePath=01\n", true, Fallback},
        ReadCase{"FlagEmpty", "[Options]\nOutputToSamePath=\n", false, Fallback},
        ReadCase{"EmptyFolder", "[Options]\nRecentOutputFolder=\n", false, Fallback},
        ReadCase{"FolderWithBlanks", "[Options]\nRecentOutputFolder=/data/my out/\n", false,
                 "/data/my out/"},
        ReadCase{"QuotedFolderWithCommaAndSemicolon",
                 "[Options]\nRecentOutputFolder=\"/data/a,b;c/\"\n", false, "/data/a,b;c/"},
        // Unquoted, the INI syntax reads a list: no single folder.
        ReadCase{"UnquotedCommaIsNoFolder", "[Options]\nRecentOutputFolder=/data/a,b/\n", false,
                 Fallback},
        ReadCase{"NonAsciiFolder", "[Options]\nRecentOutputFolder=/data/\xc3\xa9t\xc3\xa9/\n", false,
                 QStringLiteral("/data/\u00e9t\u00e9/")},
        ReadCase{"KeysOfAnotherSection",
                 "[Other]\nOutputToSamePath=1\nRecentOutputFolder=/elsewhere/\n", false, Fallback},
        ReadCase{"KeysOutsideAnySection", "OutputToSamePath=1\nRecentOutputFolder=/elsewhere/\n",
                 false, Fallback},
        ReadCase{"SectionNameIsExact", "[Options2]\nOutputToSamePath=1\n", false, Fallback},
        ReadCase{"Garbage", QByteArray("\x00\x01\xff\xfe[[[\n=\n\x80\x81 junk ; ;\n", 22), false,
                 Fallback},
        ReadCase{"GarbageAroundTheSection",
                 QByteArray("\xff\xfe junk\n[[x\n[Options]\nOutputToSamePath=1\n"
                            "RecentOutputFolder=/data/out/\n\x01\x02\n")
                     + QByteArray(1, '\0'),
                 true, "/data/out/"},
        ReadCase{"EmptyFile", "", false, Fallback}),
    frontendtest::NamedCase());

TEST_F(OptionsFileTest, HugeFileIsReadWhole)
{
    QByteArray junk;
    const QByteArray line = "junk line = with ; some, text\n";
    // 8 << 20 is 8,388,608 bytes. With 30-byte lines the loop stops after 279,621 lines, at
    // 8,388,630 bytes, so the section lies past the first 8 MiB.
    junk.reserve(8 << 20);
    while (junk.size() < (8 << 20))
        junk += line;
    writeFile(junk + "[Options]\nOutputToSamePath=1\nRecentOutputFolder=/data/out/\n");
    const OptionsFile options(path());
    EXPECT_TRUE(options.outputToSamePath());
    EXPECT_EQ(options.recentOutputFolder(Fallback), QStringLiteral("/data/out/"));
}

struct FolderCase {
    const char *name;
    QString folder;
};

void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class OptionsRoundTripTest : public OptionsFileTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(OptionsRoundTripTest, WrittenFolderReadsBackUnchanged)
{
    // The same object writes twice, but every read uses a new OptionsFile, so a value can only
    // come back through the file on disk.
    const OptionsFile options(path());
    for (const bool samePath : {true, false}) {
        ASSERT_TRUE(options.write(samePath, GetParam().folder));
        EXPECT_EQ(OptionsFile(path()).outputToSamePath(), samePath);
        EXPECT_EQ(OptionsFile(path()).recentOutputFolder(Fallback), GetParam().folder);
    }
}

// The folders carry leading and trailing blanks, list separators, quotes, backslashes, line
// breaks, non-ASCII text and INI markup. Each must come back exactly as written.
INSTANTIATE_TEST_SUITE_P(
    Folders, OptionsRoundTripTest,
    ::testing::Values(FolderCase{"Plain", "/data/out/"},
                      FolderCase{"Blanks", "  /data/my out/  "},
                      FolderCase{"CommaAndSemicolon", "/data/a,b;c/ ; d/"},
                      FolderCase{"Quotes", "/data/\"quoted\" 'single'/"},
                      FolderCase{"Backslashes", "/data/C:\\new\\table\\"},
                      FolderCase{"LineBreaks", "/data/first\nsecond\r\nthird/"},
                      FolderCase{"NonAscii", QStringLiteral("/data/\u00e9t\u00e9 \u4e2d\u6587 \U0001F600/")},
                      FolderCase{"IniSyntax", "@Variant(x) [Options] key=value # %1 $HOME"},
                      FolderCase{"Relative", "out"}),
    frontendtest::NamedCase());

TEST_F(OptionsFileTest, WriteStoresTheFlagAsOneOrZeroAndKeepsOtherKeys)
{
    // The flag value 7 must be rewritten as 1, while the [Other] section and the Extra key must
    // survive the write.
    writeFile("[Other]\nkeep=this\n\n[Options]\nExtra=1\nOutputToSamePath=7\n");
    const OptionsFile options(path());
    ASSERT_TRUE(options.write(true, QStringLiteral("/data/out/")));
    QByteArray file = readFile();
    // Newlines on both sides make the match a whole line, so "OutputToSamePath=10" could not pass.
    EXPECT_TRUE(file.contains("\nOutputToSamePath=1\n")) << file.constData();
    EXPECT_TRUE(file.contains("\nRecentOutputFolder=/data/out/\n")) << file.constData();
    EXPECT_TRUE(file.contains("keep=this")) << file.constData();
    EXPECT_TRUE(file.contains("Extra=1")) << file.constData();

    ASSERT_TRUE(options.write(false, QStringLiteral("/data/out/")));
    file = readFile();
    EXPECT_TRUE(file.contains("\nOutputToSamePath=0\n")) << file.constData();
}

TEST_F(OptionsFileTest, FileThatCannotBeWrittenIsReported)
{
    writeFile("not a folder");
    // The path lies below a regular file, so it can be neither written nor read. write reports
    // false, and the reads give the defaults.
    const OptionsFile options(path() + QStringLiteral("/Tabulark.ini"));
    EXPECT_FALSE(options.write(true, QStringLiteral("/data/out/")));
    EXPECT_FALSE(options.outputToSamePath());
    EXPECT_EQ(options.recentOutputFolder(Fallback), Fallback);
}

TEST(OptionsPath, BesideTheProgramWhenItsFolderIsWritable)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // A writable program folder gets the file inside it, as an absolute path.
    EXPECT_EQ(OptionsPathFor(program.path()), QDir(program.path()).absoluteFilePath("Tabulark.ini"));
}

TEST(OptionsPath, InTheConfigurationFolderOtherwise)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    ASSERT_FALSE(config.isEmpty());
    const QString expected = QDir(config).absoluteFilePath("Tabulark.ini");
    // A folder that does not exist, and a path that names a file, both fall back to the
    // application's configuration folder.
    EXPECT_EQ(OptionsPathFor(program.filePath("missing")), expected);
    QFile file(program.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(OptionsPathFor(file.fileName()), expected);
}

}  // namespace
