// The main window's batch with the real converter carried as a resource:
// plain, protected and owner-protected documents become workbooks that xlrd
// reads; the converter's own failures reach the rows and boxes unchanged, and
// a failed run leaves an earlier workbook as it was.
#include "main_window_fixture.h"

#include "document_list.h"
#include "engine_resource.h"
#include "main_pictures.h"
#include "output_setting_group.h"
#include "pdf_fixtures.h"
#include "run_process.h"
#include "unwritable_folder.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <optional>
#include <ostream>

namespace frontendtest {
namespace {

// Prefix of every failure box; the tests append the converter's own text to it, so a box that
// matches shows that text reached the user unchanged.
const QString errorBox = QStringLiteral("Error Message: \r\n\r\n");
// A quote, a blank, a letter beyond ASCII and a trailing backslash.
const std::string awkwardPassword = "q\"uo t\xC3\xA9\\";

// Fixture whose windows run the real converter taken from the engine resource, with results
// written beside each document unless a test picks another folder.
class RealEngineTest : public MainWindowTest {
protected:
    // Runs once before the suite's tests, so every test of the suite shares the resource prepared
    // here.
    static void SetUpTestSuite() { ASSERT_TRUE(InitEngineResource()); }

    TfrmMain &makeEngineWindow()
    {
        // The context hook only points the window at the resource; everything else stays as the
        // base fixture builds it.
        TfrmMain &window = makeWindow([](MainWindowContext &context) { context.engineSource = EngineResourcePath(); });
        // Same-path output is what lets the tests find workbooks with document(...) next to their
        // sources.
        window.grbWhere->rbtOutputSamePath->click();
        return window;
    }
    // The checks that follow read rows, states and boxes as soon as this click returns.
    void convert() const { window_->btnDecrypt->click(); }

    // The texts of the workbook's cells, sheet by sheet, as xlrd reads them.
    static std::vector<std::pair<std::string, std::vector<std::string>>> sheets(const QString &workbook)
    {
        // A workbook xlrd cannot read records its complaint as a failure and yields an empty list,
        // which then differs from any expected sheet list, so the test also fails at the
        // comparison.
        const testsupport::oracle_result book = testsupport::read_workbook(workbook.toStdString());
        EXPECT_TRUE(book.ok) << book.complaint;
        std::vector<std::pair<std::string, std::vector<std::string>>> found;
        if (!book.ok)
            return found;
        for (const auto &sheet : book.book["sheets"]) {
            std::vector<std::string> texts;
            for (const auto &cell : sheet["cells"])
                texts.push_back(cell["value"].get<std::string>());
            // Each entry pairs a sheet name with its cell texts in oracle order, e.g. {"Page_1",
            // {"Hello"}} for the plain fixture document.
            found.emplace_back(sheet["name"].get<std::string>(), texts);
        }
        return found;
    }
};

TEST_F(RealEngineTest, BatchOfPlainAndProtectedDocuments)
{
    const QString plain = writePlain(QStringLiteral("plain report.pdf"));
    const QString aes = writeEncrypted(QStringLiteral("aes report.pdf"), awkwardPassword, "owner pw");
    // Only an owner password is set, so no password dialog is scripted for this one; only the AES
    // document gets typePassword.
    const QString ownerOnly = writeEncrypted(QStringLiteral("owner only.pdf"), "", "owner pw");
    const QString badRange = writePlain(QStringLiteral("bad range.pdf"));
    makeEngineWindow();
    ASSERT_TRUE(window_->AddPdf(plain));
    dialogs_.scripts.push_back(typePassword(QString::fromStdString(awkwardPassword)));
    ASSERT_TRUE(window_->AddPdf(aes));
    ASSERT_TRUE(window_->AddPdf(ownerOnly));
    // The options dialog for the last document answers with "abc", which the checks below expect
    // the converter to reject as "Invalid page range".
    dialogs_.scripts.push_back(chooseOptions(false, QStringLiteral("abc"), true));
    ASSERT_TRUE(window_->AddPdf(badRange));
    convert();

    const std::vector<std::pair<std::string, std::vector<std::string>>> hello{{"Page_1", {"Hello"}}};
    // The first three rows must all succeed; a workbook's name is the document's complete base
    // name plus ".xls", e.g. "aes report.pdf" gives "aes report.xls" beside it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i).caption, "Succeed") << i;
        EXPECT_EQ(row(i).image, ImageHandled) << i;
        const QString expected = document(QFileInfo(row(i).fileName).completeBaseName() + QStringLiteral(".xls"));
        EXPECT_EQ(state(i).TargetPath, expected);
        EXPECT_EQ(sheets(expected), hello) << i;
    }
    // The failing fourth row must leave no target path and no file, and the box list shows the
    // batch went on to its completion box after the failure.
    EXPECT_EQ(row(3).caption, "Failed");
    EXPECT_EQ(row(3).image, ImageFailed);
    EXPECT_EQ(state(3).TargetPath, QString());
    EXPECT_FALSE(QFileInfo::exists(document(QStringLiteral("bad range.xls"))));
    EXPECT_EQ(boxTexts(),
              (std::vector<QString>{errorBox + "Error:\nInvalid page range\n", "Conversion Completed."}));
    // Any entry left in the temporary folder, such as a working copy, is printed to name the
    // leftover.
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();
}

// A document whose name holds a double quote, picked in the file dialog, is
// converted under its own name.
TEST_F(RealEngineTest, NameWithAQuotePickedInTheDialogConverts)
{
    // The double quote is part of the file name on disk, not an escape.
    const QString added = writePlain(QStringLiteral("q\"uote.pdf"));
    makeEngineWindow();
    dialogs_.scripts.push_back(pickFile(added));
    window_->btnAdd->click();
    ASSERT_EQ(rowCount(), 1);
    // The row shows the bare file name with the quote kept.
    EXPECT_EQ(row(0).fileName, "q\"uote.pdf");
    convert();
    EXPECT_EQ(row(0).caption, "Succeed");
    const QString workbook = document(QStringLiteral("q\"uote.xls"));
    EXPECT_EQ(state(0).TargetPath, workbook);
    EXPECT_EQ(sheets(workbook), (std::vector<std::pair<std::string, std::vector<std::string>>>{{"Page_1", {"Hello"}}}));
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});
}

// Two "report.pdf" from two folders, a "report.PDF" beside one of them and
// one file added twice, converted into one folder: every row keeps a workbook
// of its own with its own document's text, shows it and opens it. A workbook
// left by an earlier batch is replaced, also by the next batch.
TEST_F(RealEngineTest, SameNamedDocumentsKeepAWorkbookEach)
{
    // Writes a one-page PDF with the given text under dir_, creating A/ or B/ first; the returned
    // path is the one added to the batch.
    const auto saying = [this](const QString &name, const std::string &text) {
        const QString path = document(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        testsupport::write_file(path.toStdString(), titled_pdf(name.toStdString(), text));
        return path;
    };
    const QString a = saying(QStringLiteral("A/report.pdf"), "From A");
    const QString b = saying(QStringLiteral("B/report.pdf"), "From B");
    // Differs from B/report.pdf only in the extension's case, so it is a separate file here and
    // must still get its own workbook.
    const QString capital = saying(QStringLiteral("B/report.PDF"), "Capital B");
    const QString out = dir_.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // This stale file must be overwritten: the first row still gets plain "report.xls" rather than
    // a numbered name.
    testsupport::write_file((out + QStringLiteral("/report.xls")).toStdString(), "left by an earlier batch");
    makeEngineWindow();
    window_->grbWhere->rbtOutputCustomize->click();
    window_->grbWhere->edtOutPath->setText(out);
    // a is added twice, so rows 0 and 3 share one source yet must not share a workbook.
    for (const QString &added : {a, b, capital, a})
        ASSERT_TRUE(window_->AddPdf(added));
    convert();

    // Names follow row order: the first takes the bare name and later rows get " (n)" with n
    // counting up from 2, so the fourth row's workbook is "report (4).xls".
    const struct {
        const char *workbook;
        const char *text;
    } expected[] = {{"report.xls", "From A"}, {"report (2).xls", "From B"}, {"report (3).xls", "Capital B"},
                    {"report (4).xls", "From A"}};
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString workbook = out + QLatin1Char('/') + QLatin1String(expected[i].workbook);
        names << QLatin1String(expected[i].workbook);
        EXPECT_EQ(row(i).caption, "Succeed");
        EXPECT_EQ(state(i).TargetPath, workbook);
        // The file column's tooltip must show the row's own workbook path.
        EXPECT_EQ(window_->lvItems->index(i, DocumentListModel::FileColumn).data(Qt::ToolTipRole).toString(), workbook);
        EXPECT_EQ(sheets(workbook),
                  (std::vector<std::pair<std::string, std::vector<std::string>>>{{"Page_1", {expected[i].text}}}));
        selectRow(i);
        // Only URLs with the "file" scheme are collected while this object lives; exactly one, the
        // selected row's workbook, must be opened.
        const OpenedUrls opened({QStringLiteral("file")});
        window_->Viewtargetfile1->trigger();
        EXPECT_EQ(opened.urls, std::vector<QUrl>{QUrl::fromLocalFile(workbook)});
    }
    names.sort();
    // The output folder must hold exactly the four workbooks, with no hidden files or working
    // copies left, after sorting both lists by name.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});

    // A second batch starts numbering afresh: its row takes "report.xls" again, replacing row 0's
    // workbook with B's text.
    ASSERT_TRUE(window_->AddPdf(b));
    convert();
    EXPECT_EQ(row(4).caption, "Succeed");
    EXPECT_EQ(state(4).TargetPath, out + QStringLiteral("/report.xls"));
    EXPECT_EQ(sheets(out + QStringLiteral("/report.xls")),
              (std::vector<std::pair<std::string, std::vector<std::string>>>{{"Page_1", {"From B"}}}));
}

// The user's temporary path on a file system mounted noexec, as a tmpfs the
// test mounts (root only). The window goes before the mount.
class NoexecTempPath : public RealEngineTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base setup runs first so window_ and dir_ exist before the mount point is made inside
    // dir_.
    void SetUp() override
    {
        RealEngineTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        mountPoint_ = dir_.filePath(QStringLiteral("noexec"));
        ASSERT_TRUE(QDir().mkpath(mountPoint_));
        // The tmpfs is also nosuid and nodev and limited to 64 MiB; a failed mount skips rather
        // than fails, since some hosts forbid it even for root.
        if (::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV,
                    "size=64m,mode=0700")
            != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        // Set only after a successful mount, so TearDown unmounts only what this test mounted.
        mounted_ = true;
    }
    void TearDown() override
    {
        window_.reset();
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }

    QString mountPoint_;
    bool mounted_ = false;
};

// Both rows convert, the converter running from memory; with no way to run
// it, the batch stops at its first row with one box naming the folder.
TEST_P(NoexecTempPath, ConvertsOrTellsOnce)
{
    // True lets the window run the converter from memory; false leaves it only the noexec
    // temporary folder.
    const bool memoryAllowed = GetParam();
    const QString copy = mountPoint_ + QStringLiteral("/true");
    // The copied program must not be executable here, or the mount does not give the condition
    // under test; the copy is removed so the temporary folder starts empty.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), copy));
    ASSERT_NE(::access(QFile::encodeName(copy).constData(), X_OK), 0) << "the mount runs programs";
    ASSERT_TRUE(QFile::remove(copy));

    makeWindow([&](MainWindowContext &context) {
        context.engineSource = EngineResourcePath();
        context.tempPath = mountPoint_;
        // The window's temporary path is the noexec mount, so the converter's usual copy there
        // cannot be run.
        context.engineFromMemory = memoryAllowed;
    });
    window_->grbWhere->rbtOutputSamePath->click();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("one.pdf"))));
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("two.pdf"))));
    convert();

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString workbook = document(i == 0 ? QStringLiteral("one.xls") : QStringLiteral("two.xls"));
        if (memoryAllowed) {
            EXPECT_EQ(row(i).caption, "Succeed");
            EXPECT_EQ(sheets(workbook), (std::vector<std::pair<std::string, std::vector<std::string>>>{{"Page_1", {"Hello"}}}));
        } else {
            // With no way to run the converter, rows stay "Ready" with the waiting image rather
            // than "Failed": the batch stops before converting any row.
            EXPECT_EQ(row(i).caption, "Ready");
            EXPECT_EQ(row(i).image, ImageWaiting);
            EXPECT_FALSE(state(i).Processed);
            EXPECT_EQ(state(i).TargetPath, QString());
            EXPECT_FALSE(QFileInfo::exists(workbook));
        }
    }
    if (memoryAllowed)
        EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});
    else
        EXPECT_EQ(boxTexts(), std::vector<QString>{QStringLiteral("The converter cannot be run from the temporary folder \"")
                                                   + mountPoint_
                                                   + QStringLiteral("\". The temporary folder must allow running programs.")});
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, NoexecTempPath, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Parameter values become readable test names instead of 0 and 1.
                             return std::string(info.param ? "RunFromMemory" : "NoWayToRun");
                         });

// Ways a single-row batch can go wrong after the document was added.
enum class Mishap { SourceRemoved, SourceNoLongerAPdf, ReadOnlyFolder, CustomFolderTwoLevelsDeep, BadRangeOverAnEarlierWorkbook };

struct MishapCase {
    const char *name;
    Mishap mishap;
    // The converter's message as it should appear after errorBox in the box.
    QString engineText;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const MishapCase &c, std::ostream *os) { *os << c.name; }

class RealEngineMishaps : public RealEngineTest, public ::testing::WithParamInterface<MishapCase> {};

TEST_P(RealEngineMishaps, FailTheRowWithTheConvertersText)
{
    const MishapCase &c = GetParam();
    const QString source = writePlain(QStringLiteral("folder/report.pdf"));
    const QString workbook = document(QStringLiteral("folder/report.xls"));
    const QByteArray earlier = "an earlier workbook";
    makeEngineWindow();
    // The earlier workbook exists before the run, and the "abc" answer is scripted before AddPdf
    // because the options dialog comes up when the document is added.
    if (c.mishap == Mishap::BadRangeOverAnEarlierWorkbook) {
        testsupport::write_file(workbook.toStdString(), earlier.toStdString());
        dialogs_.scripts.push_back(chooseOptions(false, QStringLiteral("abc"), true));
    }
    ASSERT_TRUE(window_->AddPdf(source));

    // Holds the folder unwritable only through the run; reset right after convert.
    std::unique_ptr<unwritable_folder> locked;
    switch (c.mishap) {
    case Mishap::SourceRemoved: ASSERT_TRUE(QFile::remove(source)); break;
    case Mishap::SourceNoLongerAPdf: testsupport::write_file(source.toStdString(), "not a PDF any more"); break;
    case Mishap::ReadOnlyFolder:
        locked = std::make_unique<unwritable_folder>(QFileInfo(source).absolutePath().toStdString());
        if (!locked->ok())
            GTEST_SKIP() << "no unwritable folder can be made here";
        break;
    case Mishap::CustomFolderTwoLevelsDeep:
        window_->grbWhere->rbtOutputCustomize->click();
        // Neither "gone" nor "deeper" exists, and the expected text shows that no folders are
        // created for the converter.
        window_->grbWhere->edtOutPath->setText(dir_.filePath(QStringLiteral("gone/deeper")));
        break;
    case Mishap::BadRangeOverAnEarlierWorkbook: break;
    }
    convert();
    locked.reset();

    EXPECT_EQ(row(0).caption, "Failed");
    EXPECT_EQ(row(0).image, ImageFailed);
    EXPECT_EQ(state(0).TargetPath, QString());
    EXPECT_EQ(boxTexts(), std::vector<QString>{errorBox + c.engineText});
    // A failed run must leave the earlier workbook's bytes exactly as they were; in every other
    // case no workbook may appear.
    if (c.mishap == Mishap::BadRangeOverAnEarlierWorkbook)
        EXPECT_EQ(QByteArray::fromStdString(testsupport::read_file(workbook.toStdString())), earlier);
    else
        EXPECT_FALSE(QFileInfo::exists(workbook));
    EXPECT_TRUE(tempFolderEntries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RealEngineMishaps,
    ::testing::Values(
        MishapCase{"SourceRemovedAfterAdding", Mishap::SourceRemoved,
                   "Source file does not exist.\nPlease verify the correct file name was given.\n"},
        MishapCase{"SourceNoLongerAPdf", Mishap::SourceNoLongerAPdf,
                   "Error:\nThe program cannot read PDF document. It might be corrupted or does not comply with Adobe "
                   "PDF format.\n"},
        MishapCase{"SameFolderReadOnly", Mishap::ReadOnlyFolder, "Error:\nCannot write the destination file.\n"},
        MishapCase{"CustomFolderTwoLevelsDeep", Mishap::CustomFolderTwoLevelsDeep,
                   "Error:\nDestination path does not exist. Please verify the correct path was given.\n"},
        MishapCase{"EarlierWorkbookSurvivesAFailedRun", Mishap::BadRangeOverAnEarlierWorkbook,
                   "Error:\nInvalid page range\n"}),
    NamedCase());


// A PDF named like its own workbook: converted into its own folder, however
// that folder is named, the row fails as the converter refuses a destination
// that is its source, and the document stays as it was, also when the
// converter would read only its unencrypted working copy.
enum class OwnFolder { SameAsSource, TypedAsCustom, CustomThroughALink };

// One document named like its own workbook, either password protected or plain, and the way its
// own folder is given as the destination.
struct OwnWorkbookCase {
    const char *name;
    bool protectedDocument;
    OwnFolder folder;
};

void PrintTo(const OwnWorkbookCase &c, std::ostream *os) { *os << c.name; }

class RealEngineOwnWorkbook : public RealEngineTest, public ::testing::WithParamInterface<OwnWorkbookCase> {};

TEST_P(RealEngineOwnWorkbook, FailsTheRowAndLeavesTheDocumentAlone)
{
    const OwnWorkbookCase &c = GetParam();
    // The PDF is saved under an ".xls" name, so its workbook would have the same path as the
    // document itself.
    const QString name = QStringLiteral("folder/secret.xls");
    const QString added = c.protectedDocument ? writeEncrypted(name, "pw", "owner pw") : writePlain(name);
    const QByteArray before = QByteArray::fromStdString(testsupport::read_file(added.toStdString()));
    ASSERT_FALSE(before.isEmpty());
    makeEngineWindow();
    if (c.protectedDocument)
        dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(added));
    // A protected document is converted from a working copy at another path, while a plain one is
    // converted from the path that was added.
    ASSERT_EQ(state(0).SourcePath != added, c.protectedDocument);
    const QString folder = QFileInfo(added).absolutePath();
    if (c.folder != OwnFolder::SameAsSource) {
        QString typed = folder;
        if (c.folder == OwnFolder::CustomThroughALink) {
            typed = dir_.filePath(QStringLiteral("link to folder"));
            // Through the link the typed folder differs as text from the real one, so only a
            // resolved comparison finds that destination and source match.
            ASSERT_TRUE(QFile::link(folder, typed));
        }
        window_->grbWhere->rbtOutputCustomize->click();
        window_->grbWhere->edtOutPath->setText(typed);
    }
    convert();

    EXPECT_EQ(row(0).caption, "Failed");
    EXPECT_EQ(row(0).image, ImageFailed);
    EXPECT_EQ(state(0).TargetPath, QString());
    EXPECT_EQ(boxTexts(), std::vector<QString>{errorBox + "Error:\nDestination file cannot be the source file.\n"});
    // The document must keep its exact bytes, and its folder must hold nothing besides it.
    EXPECT_EQ(QByteArray::fromStdString(testsupport::read_file(added.toStdString())), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("secret.xls")});
    EXPECT_TRUE(tempFolderEntries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RealEngineOwnWorkbook,
    ::testing::Values(OwnWorkbookCase{"ProtectedIntoItsOwnFolder", true, OwnFolder::SameAsSource},
                      OwnWorkbookCase{"ProtectedIntoItsFolderTypedAsCustom", true, OwnFolder::TypedAsCustom},
                      OwnWorkbookCase{"ProtectedIntoItsFolderThroughALink", true, OwnFolder::CustomThroughALink},
                      OwnWorkbookCase{"PlainIntoItsOwnFolder", false, OwnFolder::SameAsSource},
                      OwnWorkbookCase{"PlainIntoItsFolderThroughALink", false, OwnFolder::CustomThroughALink}),
    NamedCase());

}  // namespace
}  // namespace frontendtest
