// Where a row's workbook goes in both output modes, and what the output edit
// shows afterwards. "@" in a case stands for a scratch folder holding the
// folders "in/", "docs/", "out/" and the file "plain".
#include "target_path.h"

#include "frontend_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

TEST(WorkbookFileName, LastExtensionBecomesXls)
{
    EXPECT_EQ(WorkbookFileName("/a/report.pdf"), "report.xls");
    EXPECT_EQ(WorkbookFileName("/a/REPORT.PDF"), "REPORT.xls");
    EXPECT_EQ(WorkbookFileName("/a/report.v2.pdf"), "report.v2.xls");
    EXPECT_EQ(WorkbookFileName("/a/notes"), "notes.xls");
    EXPECT_EQ(WorkbookFileName("/dotted.dir/notes"), "notes.xls");
}

struct TargetCase {
    const char *name;
    OutputMode mode;
    const char *sourceFolder;
    const char *sourcePath;
    const char *outPathText;
    const char *target;            // expected target path
    const char *outPathAfter;      // expected edit text
    bool folderExists;
    const char *mustNotExist;      // a folder that must not have been made, or ""
};

const TargetCase targetCases[] = {
    {"same_folder", OutputMode::SamePath, "@/in/", "@/in/report.pdf", "@/out", "@/in/report.xls", "@/out", true, ""},
    // The working copy lives elsewhere; the workbook still goes next to the
    // file the user added.
    {"same_folder_working_copy", OutputMode::SamePath, "@/in/", "/tmp/private-1/7/report.pdf", "", "@/in/report.xls", "",
     true, ""},
    {"same_folder_without_slash", OutputMode::SamePath, "@/in", "@/in/notes", "", "@/in/notes.xls", "", true, ""},
    {"custom_empty_takes_documents", OutputMode::Customize, "@/in/", "@/in/report.pdf", "", "@/docs/report.xls", "@/docs/",
     true, ""},
    {"custom_slash_added_edit_kept", OutputMode::Customize, "@/in/", "@/in/report.pdf", "@/out", "@/out/report.xls", "@/out",
     true, ""},
    {"custom_with_slash", OutputMode::Customize, "@/in/", "@/in/report.pdf", "@/out/", "@/out/report.xls", "@/out/", true, ""},
    {"custom_missing_level_created", OutputMode::Customize, "@/in/", "@/in/report.pdf", "@/new", "@/new/report.xls",
     "@/new/", true, ""},
    {"custom_two_missing_levels", OutputMode::Customize, "@/in/", "@/in/report.pdf", "@/gone/deeper", "@/gone/deeper/report.xls",
     "@/gone/deeper/", false, "@/gone"},
    {"custom_names_a_file", OutputMode::Customize, "@/in/", "@/in/report.pdf", "@/plain", "@/plain/report.xls", "@/plain/",
     false, ""},
};

void PrintTo(const TargetCase &c, std::ostream *os) { *os << c.name; }

class TargetPathRules : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        for (const char *sub : {"in", "docs", "out"}) ASSERT_TRUE(QDir(base.path()).mkdir(sub));
        QFile plain(base.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    QString at(const char *text) const { return QString::fromUtf8(text).replace("@", base.path()); }

    QTemporaryDir base;
};

TEST_P(TargetPathRules, TargetAndEdit)
{
    const TargetCase &c = GetParam();
    TargetRequest request;
    request.mode = c.mode;
    request.sourceFolder = at(c.sourceFolder);
    request.sourcePath = at(c.sourcePath);
    request.outPathText = at(c.outPathText);
    request.documentsFolder = at("@/docs/");

    const TargetPlan plan = PlanTargetPath(request);
    EXPECT_EQ(plan.targetPath, at(c.target));
    EXPECT_EQ(plan.outPathText, at(c.outPathAfter));
    EXPECT_EQ(plan.folderExists, c.folderExists);
    EXPECT_EQ(QFileInfo(plan.targetPath).absoluteDir().exists(), c.folderExists);
    if (*c.mustNotExist) {
        EXPECT_FALSE(QFileInfo::exists(at(c.mustNotExist)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetPathRules, ::testing::ValuesIn(targetCases),
                         frontendtest::NamedCase());

// Whether a workbook would replace the added PDF, "@" for a scratch folder
// holding "in/secret.xls", a hard link "in/hard.xls" to it, a link "via" to
// "in/" and another file "in/other.xls".
struct SameFileCase {
    const char *name;
    const char *target;
    const char *added;
    bool same;
};

void PrintTo(const SameFileCase &c, std::ostream *os) { *os << c.name; }

class TargetIsAddedFileRule : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(TargetIsAddedFileRule, SeesThroughSpellingsAndLinks)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QDir(base.path()).mkdir("in"));
    for (const char *name : {"in/secret.xls", "in/other.xls"}) {
        QFile file(base.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::link(QFile::encodeName(base.filePath("in/secret.xls")).constData(),
                     QFile::encodeName(base.filePath("in/hard.xls")).constData()),
              0);
    ASSERT_TRUE(QFile::link(base.filePath("in"), base.filePath("via")));
    const auto at = [&](const char *text) { return QString::fromUtf8(text).replace("@", base.path()); };
    const SameFileCase &c = GetParam();
    EXPECT_EQ(TargetIsAddedFile(at(c.target), at(c.added)), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetIsAddedFileRule,
    ::testing::Values(SameFileCase{"same_path", "@/in/secret.xls", "@/in/secret.xls", true},
                      SameFileCase{"spelled_otherwise", "@/in/./secret.xls", "@//in/secret.xls", true},
                      SameFileCase{"through_a_folder_link", "@/via/secret.xls", "@/in/secret.xls", true},
                      SameFileCase{"hard_link", "@/in/hard.xls", "@/in/secret.xls", true},
                      SameFileCase{"missing_added_file_same_path", "@/in/gone.xls", "@/in/gone.xls", true},
                      SameFileCase{"another_file", "@/in/other.xls", "@/in/secret.xls", false},
                      SameFileCase{"missing_target", "@/in/secret.pdf.xls", "@/in/secret.xls", false}),
    frontendtest::NamedCase());

// Typed output folders: "~" and relative texts are read in the home folder.
TEST(OutputFolderPath, ReadsTypedFoldersInTheHomeFolder)
{
    const QString home = QDir::homePath();
    const struct {
        const char *typed;
        QString read;
    } cases[] = {
        {"", QString()},
        {"/data/out", QStringLiteral("/data/out")},
        {"/data/out/", QStringLiteral("/data/out/")},
        {"~", home},
        {"~/", home + QStringLiteral("/")},
        {"~/Reports/", home + QStringLiteral("/Reports/")},
        {"Reports", home + QStringLiteral("/Reports")},
        {"./out/", home + QStringLiteral("/./out/")},
        {"~other/x", home + QStringLiteral("/~other/x")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutputFolderPath(QString::fromUtf8(c.typed)), c.read) << c.typed;
}

// In Customize mode the plan writes "~/x" into the home folder and shows it
// absolute; the one missing level is made there.
TEST(TargetPathRulesHome, TildeFolderIsMadeInTheHomeFolder)
{
    const QString home = QDir::homePath();
    TargetRequest request;
    request.mode = OutputMode::Customize;
    request.sourceFolder = QStringLiteral("/in/");
    request.sourcePath = QStringLiteral("/in/report.pdf");
    request.outPathText = QStringLiteral("~/made by plan");
    const TargetPlan plan = PlanTargetPath(request);
    EXPECT_EQ(plan.targetPath, home + QStringLiteral("/made by plan/report.xls"));
    EXPECT_EQ(plan.outPathText, home + QStringLiteral("/made by plan/"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/made by plan")).isDir());
    QDir(home + QStringLiteral("/made by plan")).removeRecursively();
}

// What a batch's later row writes, "@" for a scratch folder holding the
// folders "out/" (with "report.xls" written by the batch), a link "via" to
// it, and "old.xls" and "report (2).xls" that an earlier batch left.
TEST(BatchWorkbooks, LaterRowsGetANumberedNameBesideTheirs)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(QDir(base.path()).mkdir("out"));
    for (const char *name : {"out/report.xls", "out/old.xls", "out/report (2).xls"}) {
        QFile file(base.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(base.filePath("out"), base.filePath("via")));
    const auto at = [&](const char *text) { return QString::fromUtf8(text).replace("@", base.path()); };

    BatchWorkbooks written;
    EXPECT_EQ(written.unclaimedPath(at("@/out/report.xls")), at("@/out/report.xls"));
    written.add(at("@/out/report.xls"));
    const struct {
        const char *planned;
        const char *unclaimed;
    } cases[] = {
        {"@/out/report.xls", "@/out/report (2).xls"},
        {"@/out/./report.xls", "@/out/./report (2).xls"},
        {"@/via/report.xls", "@/via/report (2).xls"},
        {"@/out/REPORT.xls", "@/out/REPORT.xls"},  // another file here: names differ in case
        {"@/out/old.xls", "@/out/old.xls"},
        {"@/out/report (2).xls", "@/out/report (2).xls"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(written.unclaimedPath(at(c.planned)), at(c.unclaimed)) << c.planned;

    written.add(at("@/out/report (2).xls"));
    EXPECT_EQ(written.unclaimedPath(at("@/out/report.xls")), at("@/out/report (3).xls"));
    EXPECT_EQ(written.unclaimedPath(at("@/out/report (2).xls")), at("@/out/report (2) (2).xls"));
    // A name that holds what reads as a placeholder keeps it.
    written.add(at("@/out/%1 %2.xls"));
    EXPECT_EQ(written.unclaimedPath(at("@/out/%1 %2.xls")), at("@/out/%1 %2 (2).xls"));
}

}  // namespace
