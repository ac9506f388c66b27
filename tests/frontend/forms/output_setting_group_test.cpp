// The main window's output group: the settings it loads and saves, the two
// modes, choosing a folder (and refusing a CD-ROM) and opening it.
#include "cdrom_folder.h"
#include "form_test_support.h"
#include "frontend_test_support.h"
#include "options_file.h"
#include "output_setting_group.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

namespace {

// Marks a LoadCase whose expected folder is the documents folder, which depends on the home folder
// and so cannot be written as a literal.
const QString DocumentsMark = QStringLiteral("<documents>");

class OutputGroupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString iniPath() const { return dir_.filePath(QStringLiteral("Tabulark.ini")); }
    // Creates the folder if needed and returns its path with no trailing slash; tests add "/"
    // themselves where the edit should hold one.
    QString folderIn(const QString &name) const
    {
        const QString path = dir_.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    static QString documents()
    {
        // The expected default folder, ending in "/"; the load test also checks that LoadOptions
        // leaves it existing.
        return QDir::homePath() + QStringLiteral("/Documents/Quorvin PDF to Excel/");
    }
    void writeIni(const QByteArray &bytes) const { ASSERT_TRUE(frontendtest::writeBytes(iniPath(), bytes)); }
    // One check covers both radios, the enabling of the edit and Browse, the edit's look, and
    // Open, which stays enabled in either mode.
    static void expectMode(const OutputSettingGroup &group, bool samePath)
    {
        EXPECT_EQ(group.rbtOutputSamePath->isChecked(), samePath);
        EXPECT_EQ(group.rbtOutputCustomize->isChecked(), !samePath);
        EXPECT_EQ(group.edtOutPath->isEnabled(), !samePath);
        EXPECT_EQ(group.btnOutPath->isEnabled(), !samePath);
        EXPECT_EQ(showsButtonFace(*group.edtOutPath), samePath);
        EXPECT_TRUE(group.btnOpen->isEnabled());
    }

    QTemporaryDir dir_;
    ScriptedMessages messages_;
    ScriptedFolders folders_;
};

struct LoadCase {
    const char *name;
    std::optional<QByteArray> ini;  // none: no file
    bool samePath;
    QString folder;                 // DocumentsMark: the documents folder
};

// Prints only the case name, so a failure names its case instead of dumping the file's bytes.
void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutputGroupLoadTest : public OutputGroupTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OutputGroupLoadTest, ShowsTheSavedModeAndFolder)
{
    const LoadCase &c = GetParam();
    if (c.ini)
        writeIni(*c.ini);
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    EXPECT_EQ(group.DocumentsFolder(), documents());
    EXPECT_TRUE(QFileInfo(documents()).isDir());
    expectMode(group, c.samePath);
    EXPECT_EQ(group.edtOutPath->text(), c.folder == DocumentsMark ? documents() : c.folder);
    // Loading never shows a box, even when the file is malformed or holds garbage.
    EXPECT_TRUE(messages_.shown.empty());
}

// Only "1" picks the same-path mode here: "2" and "1abc" do not. An empty folder or keys under
// another section fall back to documents, and quotes around a folder are removed.
INSTANTIATE_TEST_SUITE_P(
    Files, OutputGroupLoadTest,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, false, DocumentsMark},
        LoadCase{"Flag1", "[Options]\nOutputToSamePath=1\nRecentOutputFolder=/data/out/\n", true,
                 "/data/out/"},
        LoadCase{"Flag2", "[Options]\nOutputToSamePath=2\nRecentOutputFolder=/data/out/\n", false,
                 "/data/out/"},
        LoadCase{"Flag1abc", "[Options]\nOutputToSamePath=1abc\n", false, DocumentsMark},
        LoadCase{"EmptyFolder", "[Options]\nOutputToSamePath=1\nRecentOutputFolder=\n", true,
                 DocumentsMark},
        LoadCase{"FolderWithCommaAndSemicolon",
                 "[Options]\nRecentOutputFolder=\"/data/a,b; c/\"\n", false, "/data/a,b; c/"},
        LoadCase{"KeysOfAnotherSection", "[Other]\nOutputToSamePath=1\nRecentOutputFolder=/x/\n",
                 false, DocumentsMark},
        LoadCase{"Garbage", QByteArray("\xff\xfe\x00\x01[[\n==\n", 9), false, DocumentsMark}),
    frontendtest::NamedCase());

TEST_F(OutputGroupTest, ClickingAModePutsBackTheSavedFolder)
{
    writeIni("[Options]\nOutputToSamePath=0\nRecentOutputFolder=/saved/\n");
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    const QString picked = folderIn(QStringLiteral("picked"));
    // The next folder dialog answers with picked, which has no trailing slash; the edit then shows
    // it with one.
    folders_.answers = {picked};
    group.btnOutPath->click();
    ASSERT_EQ(group.edtOutPath->text(), picked + QLatin1Char('/'));

    // Clicking even the already-checked mode reloads the saved folder from the file and drops the
    // picked one.
    group.rbtOutputCustomize->click();
    EXPECT_EQ(group.edtOutPath->text(), QStringLiteral("/saved/"));
    expectMode(group, false);

    // A typed folder is dropped in the same way when switching to same-path.
    group.edtOutPath->setText(QStringLiteral("/typed/"));
    group.rbtOutputSamePath->click();
    EXPECT_EQ(group.edtOutPath->text(), QStringLiteral("/saved/"));
    expectMode(group, true);
}

TEST_F(OutputGroupTest, ModesWithoutAFileShowTheDocumentsFolder)
{
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    // With no file the saved folder is the documents folder, so switching mode puts that back over
    // the typed text.
    group.edtOutPath->setText(QStringLiteral("/typed/"));
    group.rbtOutputSamePath->click();
    EXPECT_EQ(group.edtOutPath->text(), documents());
    expectMode(group, true);
}

// "~" at the start of `saved` stands for the home folder.
struct SaveCase {
    const char *name;
    bool samePath;
    QString text;
    // Has a newline on both sides, so a longer value such as "OutputToSamePath=10" would not
    // match.
    const char *flagLine;
    QString saved;  // the folder the settings keep
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutputGroupSaveTest : public OutputGroupTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(OutputGroupSaveTest, WritesTheModeAndTheEditAsItStands)
{
    const SaveCase &c = GetParam();
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    (c.samePath ? group.rbtOutputSamePath : group.rbtOutputCustomize)->click();
    group.edtOutPath->setText(c.text);
    group.SaveOptions();
    EXPECT_TRUE(messages_.shown.empty());

    const std::optional<QByteArray> ini = frontendtest::readBytes(iniPath());
    ASSERT_TRUE(ini.has_value());
    // The raw bytes are checked only for the flag line; the folder is read back through
    // OptionsFile, so its quoting is not pinned down here.
    EXPECT_TRUE(ini->contains(c.flagLine));
    const OptionsFile saved(iniPath());
    EXPECT_EQ(saved.outputToSamePath(), c.samePath);
    QString folder = c.saved;
    // Example: "~/Reports/" with home /home/u becomes /home/u/Reports/.
    if (folder.startsWith(QLatin1Char('~')))
        folder.replace(0, 1, QDir::homePath());
    // An empty edit reads back as the fallback that was passed in.
    EXPECT_EQ(saved.recentOutputFolder(QStringLiteral("<fallback>")),
              c.text.isEmpty() ? QStringLiteral("<fallback>") : folder);

    // A second group on the same file shows the save round-trips: the same mode, and the folder,
    // or documents for an empty edit.
    OutputSettingGroup next(iniPath());
    next.LoadOptions();
    expectMode(next, c.samePath);
    EXPECT_EQ(next.edtOutPath->text(), c.text.isEmpty() ? documents() : folder);
}

// A relative text is saved under the home folder, e.g. "relative/out" as "<home>/relative/out". A
// leading blank makes " /data/out " relative too, with its blanks kept, and no trailing slash is
// added.
INSTANTIATE_TEST_SUITE_P(
    Edits, OutputGroupSaveTest,
    ::testing::Values(
        SaveCase{"SameFolder", true, "/data/out/", "\nOutputToSamePath=1\n", "/data/out/"},
        SaveCase{"ChosenFolder", false, "/data/out/", "\nOutputToSamePath=0\n", "/data/out/"},
        SaveCase{"NoTrailingSlashAdded", false, "/data/out", "\nOutputToSamePath=0\n", "/data/out"},
        SaveCase{"Awkward", false, QStringLiteral("/data/\"a\" b,c;d\n\u00e9 \\x "), "\nOutputToSamePath=0\n",
                 QStringLiteral("/data/\"a\" b,c;d\n\u00e9 \\x ")},
        SaveCase{"RelativeIsInTheHomeFolder", false, "relative/out", "\nOutputToSamePath=0\n", "~/relative/out"},
        SaveCase{"LeadingBlankIsRelative", false, " /data/out ", "\nOutputToSamePath=0\n", "~/ /data/out "},
        SaveCase{"TildeIsTheHomeFolder", false, "~/Reports/", "\nOutputToSamePath=0\n", "~/Reports/"},
        SaveCase{"Empty", false, "", "\nOutputToSamePath=0\n", ""}),
    frontendtest::NamedCase());

TEST_F(OutputGroupTest, SettingsThatCannotBeWrittenGiveExactlyOneBox)
{
    writeIni("a plain file where a folder should be");
    // This path treats the ordinary file as a folder, so neither loading nor saving can use it.
    const QString path = iniPath() + QStringLiteral("/Tabulark.ini");
    OutputSettingGroup group(path);
    group.LoadOptions();
    group.SaveOptions();
    // Exactly one box: loading the bad path shows none, and saving shows one error.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("Unable to write to ") + path);
    EXPECT_EQ(messages_.shown[0].kind, mkError);
    EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Quorvin PDF to Excel"));
}

TEST_F(OutputGroupTest, BrowseStartsAtTheEditsFolderAndTakesTheChoice)
{
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    const QString start = folderIn(QStringLiteral("start"));
    // The edit holds the folder with a trailing slash, and the dialog is expected to start at it
    // without one.
    group.edtOutPath->setText(start + QLatin1Char('/'));
    // The name holds quotes, a comma and an accent, so the chosen path must come back unaltered
    // apart from the added "/".
    const QString chosen = folderIn(QStringLiteral("chosen \"one\", \u00e9"));
    folders_.answers = {chosen};
    group.btnOutPath->click();
    ASSERT_EQ(folders_.asked.size(), 1u);
    EXPECT_EQ(folders_.asked[0].title, QStringLiteral("Select Output Folder"));
    EXPECT_EQ(folders_.asked[0].initialFolder, start);
    EXPECT_EQ(group.edtOutPath->text(), chosen + QLatin1Char('/'));
}

TEST_F(OutputGroupTest, BrowseFromAMissingFolderPreselectsNothingAndCancelKeepsTheEdit)
{
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    group.edtOutPath->setText(QStringLiteral("/no/such/folder/"));
    // nullopt answers the folder dialog as cancelled.
    folders_.answers = {std::nullopt};
    group.btnOutPath->click();
    ASSERT_EQ(folders_.asked.size(), 1u);
    // A folder that does not exist gives an empty starting folder rather than the typed path.
    EXPECT_EQ(folders_.asked[0].initialFolder, QString());
    EXPECT_EQ(group.edtOutPath->text(), QStringLiteral("/no/such/folder/"));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(OutputGroupTest, FolderOnACdRomIsRefusedAndTheEditKept)
{
    QString tested;
    // For this scope the CD-ROM check records the folder it was asked about and reports every
    // folder as being on a disc.
    const ScopedCdRomTest cdrom([&](const QString &folder) {
        tested = folder;
        return true;
    });
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    group.edtOutPath->setText(QStringLiteral("/before/"));
    folders_.answers = {QStringLiteral("/media/cdrom")};
    group.btnOutPath->click();
    // The folder is checked with the trailing slash added, as the edit would hold it.
    EXPECT_EQ(tested, QStringLiteral("/media/cdrom/"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("Output folder cannot be located in CD-ROM."));
    EXPECT_EQ(messages_.shown[0].kind, mkInformation);
    EXPECT_EQ(messages_.shown[0].caption, QStringLiteral("Quorvin PDF to Excel"));
    EXPECT_EQ(group.edtOutPath->text(), QStringLiteral("/before/"));
}

TEST_F(OutputGroupTest, OpenShowsAnExistingFolderOnly)
{
    const OpenedUrls opened({QStringLiteral("file")});
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    const QString folder = folderIn(QStringLiteral("out #1 100% \u00e9t\u00e9"));
    QFile file(dir_.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Empty text, a missing folder and a plain file each open nothing.
    for (const QString &text : {QString(), QStringLiteral("/no/such/folder/"), file.fileName()}) {
        group.edtOutPath->setText(text);
        group.btnOpen->click();
    }
    EXPECT_TRUE(opened.urls.empty());

    group.edtOutPath->setText(folder + QLatin1Char('/'));
    group.rbtOutputSamePath->click();  // Open works in either mode
    // The edit is set again after the click, because switching mode replaced it with the saved
    // folder.
    group.edtOutPath->setText(folder + QLatin1Char('/'));
    group.btnOpen->click();
    ASSERT_EQ(opened.urls.size(), 1u);
    // absolutePath drops the trailing slash, so the URL's path compares with folder.
    EXPECT_EQ(QDir(opened.urls[0].toLocalFile()).absolutePath(), folder);
}

// Typed "~/x" and "x" name the same folder in the home folder, never one
// where the program was started.
TEST_F(OutputGroupTest, OpenAndBrowseReadTypedFoldersInTheHomeFolder)
{
    const QString home = QDir::homePath();
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Reports")));
    // A "Reports" where the program runs too, which must not be taken.
    const QString started = QDir::currentPath();
    // The current folder is moved to dir_, where a second Reports exists; the guard restores it
    // even when an assertion returns early.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(started); });
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("Reports"))));
    const OpenedUrls opened({QStringLiteral("file")});
    OutputSettingGroup group(iniPath());
    group.LoadOptions();
    for (const QString &typed : {QStringLiteral("~/Reports/"), QStringLiteral("Reports")}) {
        group.edtOutPath->setText(typed);
        group.btnOpen->click();
        // Each Browse is cancelled, so the edit keeps the typed text for the next round.
        folders_.answers = {std::nullopt};
        group.btnOutPath->click();
    }
    ASSERT_EQ(opened.urls.size(), 2u);
    ASSERT_EQ(folders_.asked.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(QDir(opened.urls[i].toLocalFile()).absolutePath(), home + QStringLiteral("/Reports")) << i;
        // Both "~/Reports/" and "Reports" must resolve to <home>/Reports, both for Open and as
        // Browse's starting folder.
        EXPECT_EQ(folders_.asked[i].initialFolder, home + QStringLiteral("/Reports")) << i;
    }
}

TEST_F(OutputGroupTest, IsTheNamedOutputGroup)
{
    const OutputSettingGroup group(iniPath());
    // The name and title are set without LoadOptions, so the group has them from construction.
    EXPECT_EQ(group.objectName(), QStringLiteral("grbWhere"));
    EXPECT_EQ(group.title(), QStringLiteral("Output &Setting"));
}

TEST(CdRomTest, OrdinaryFoldersAreNotOnADisc)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The test's temporary folder must not count as being on a disc by either check.
    EXPECT_FALSE(IsOnOpticalDisc(dir.path()));
    EXPECT_FALSE(IsCdRomFolder(dir.path()));
}

}  // namespace
