// The batch with a scripted fake converter: its arguments, where
// the workbooks go, how each run marks its row, the busy window around each
// run, the progress bar, the private folder afterwards and the window's busy
// state while the converter runs.
#include "main_window_fixture.h"

#include "document_list.h"
#include "fake_engine_fixture.h"
#include "frontend_test_support.h"
#include "main_pictures.h"
#include "options_file.h"
#include "output_setting_group.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <optional>
#include <ostream>
#include <tuple>

namespace frontendtest {
namespace {

using namespace std::chrono_literals;

const QString progressTitle = QStringLiteral("Quorvin PDF to Excel - Progress");
// Every failure box starts with this heading and a blank line, using CR LF line ends.
const QString errorBox = QStringLiteral("Error Message: \r\n\r\n");

class BatchTest : public MainWindowTest {
protected:
    // Every test starts from a script that writes a workbook. A test that needs another run
    // replaces the script before it converts.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setScript({"dest BIFF"});
    }

    // `record` writes the run's files under this base name, with the suffixes ".argv", ".cmdline"
    // and ".parent".
    QString recordPath() const { return dir_.filePath(QStringLiteral("run")); }
    // ASSERT inside a void helper ends only this helper. The test goes on unless it checks for
    // fatal failures.
    void setScript(const QStringList &lines) const { ASSERT_TRUE(script_.set(lines)); }

    // `adjust` runs after the fake converter is set, so a test can replace the converter source or
    // the limits.
    TfrmMain &makeBatchWindow(const std::function<void(MainWindowContext &)> &adjust = {})
    {
        return makeWindow([&](MainWindowContext &context) {
            context.engineSource = QStringLiteral(FAKE_ENGINE);
            if (adjust)
                adjust(context);
        });
    }

    void sameFolder() const { window_->grbWhere->rbtOutputSamePath->click(); }
    void customFolder(const QString &text) const
    {
        window_->grbWhere->rbtOutputCustomize->click();
        window_->grbWhere->edtOutPath->setText(text);
    }
    void convert() const { window_->btnDecrypt->click(); }
    QString enginePath() const { return window_->TempFolder().enginePath(); }
    // The pointers point into `busy_->calls` and hold only until that vector changes.
    std::vector<const BusyCall *> shows() const
    {
        std::vector<const BusyCall *> found;
        for (const BusyCall &call : busy_->calls)
            if (call.show)
                found.push_back(&call);
        return found;
    }

    // `dir_` belongs to the base class, so it is built before this member uses it.
    const FakeEngineScript script_{dir_.filePath(QStringLiteral("script"))};
};

// The arguments each row's options give the converter; no password ever
// reaches a command line. Each password holds a character that the temp
// folder's random name never does, so finding one there is never chance.
// Each value carries its own label, so a case's name cannot drift from it.
struct PasswordValue {
    // The label is used in the case name. The password itself may hold characters a test name
    // cannot.
    const char *label;
    std::string password;
};
struct RangeValue {
    const char *label;
    QString range;
};

// Passwords are printed quoted and escaped, so a trailing backslash or a blank shows up in failure
// output.
void PrintTo(const PasswordValue &value, std::ostream *os) { *os << ::testing::PrintToString(value.password); }
void PrintTo(const RangeValue &value, std::ostream *os) { PrintTo(value.range, os); }

using ArgvParams = std::tuple<bool, PasswordValue, RangeValue>;

class BatchArguments : public BatchTest, public ::testing::WithParamInterface<ArgvParams> {};

TEST_P(BatchArguments, FollowTheRowsOptions)
{
    const auto &[tables, passwordValue, rangeValue] = GetParam();
    const std::string &password = passwordValue.password;
    const QString &range = rangeValue.range;
    const QString added = password.empty() ? writePlain(QStringLiteral("report.pdf"))
                                           : writeEncrypted(QStringLiteral("report.pdf"), password, "owner pw");
    makeBatchWindow();
    sameFolder();
    if (!password.empty())
        dialogs_.scripts.push_back(typePassword(QString::fromStdString(password)));
    // All pages are chosen exactly when the range is empty. Otherwise the range is typed as given,
    // including "abc".
    dialogs_.scripts.push_back(chooseOptions(range.isEmpty(), range, tables));
    ASSERT_TRUE(window_->AddPdf(added));
    const QString source = state(0).SourcePath;
    EXPECT_EQ(source != added, !password.empty()) << "a protected document is converted from its copy";
    setScript({QStringLiteral("record ") + recordPath(), QStringLiteral("dest BIFF")});
    // The path is read before the run, because the batch clears the private folder that holds the
    // converter.
    const QString engine = enginePath();
    convert();

    // The arguments are the converter, the destination, an empty password, the source (the copy
    // for a protected file), then "--no_graph" when tables are off, and the page range last.
    QList<QByteArray> expected{QFile::encodeName(engine), QFile::encodeName("--dest=" + document(QStringLiteral("report.xls"))),
                               "--pswd=", QFile::encodeName("--src=" + source)};
    if (!tables)
        expected << "--no_graph";
    expected << "--pages=" + range.toUtf8();
    EXPECT_EQ(RecordedFields(recordPath() + ".argv"), expected);
    if (!password.empty()) {
        // The recorded command lines of the converter and of its parent must not hold the password
        // either.
        for (const char *line : {".cmdline", ".parent"}) {
            const std::optional<QByteArray> recorded = readBytes(recordPath() + line);
            ASSERT_TRUE(recorded.has_value());
            EXPECT_FALSE(recorded->contains(QByteArray::fromStdString(password))) << line;
        }
    }
    EXPECT_EQ(row(0).caption, "Succeed");
}

// The name joins the labels. For example, tables off, "Quote" and "BadRange" give
// "NoTablesQuoteBadRange", one of 2 × 5 × 3 = 30 cases.
std::string ArgumentsCaseName(const ::testing::TestParamInfo<ArgvParams> &info)
{
    const auto &[tables, password, range] = info.param;
    return std::string(tables ? "Tables" : "NoTables") + password.label + range.label;
}

INSTANTIATE_TEST_SUITE_P(Rows, BatchArguments,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(PasswordValue{"NoPassword", ""},
                                                              PasswordValue{"Quote", "a\"b"},
                                                              PasswordValue{"TrailingBackslash", "ends\\"},
                                                              PasswordValue{"Blank", "x y"},
                                                              PasswordValue{"LeadingDash", "-pw!"}),
                                            ::testing::Values(RangeValue{"AllPages", QString()},
                                                              RangeValue{"Range", QStringLiteral("1-2")},
                                                              RangeValue{"BadRange", QStringLiteral("abc")})),
                         ArgumentsCaseName);

enum class Edit { Disabled, Empty, ExistingWithoutSlash, Missing, TwoLevelsMissing };

struct TargetCase {
    const char *name;
    Edit edit;
    bool protectedDocument;
};

void PrintTo(const TargetCase &c, std::ostream *os) { *os << c.name; }

class BatchTargets : public BatchTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(BatchTargets, GoWhereTheOutputSettingsSay)
{
    const TargetCase &c = GetParam();
    const QString name = QStringLiteral("sub/a.pdf");
    const QString added = c.protectedDocument ? writeEncrypted(name, "pw", "owner") : writePlain(name);
    makeBatchWindow();
    if (c.protectedDocument)
        dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(added));

    // An empty custom edit falls back to this folder under the home folder.
    const QString documents = QDir::homePath() + QStringLiteral("/Documents/Quorvin PDF to Excel/");
    QString typed, folder, editAfter;
    switch (c.edit) {
    case Edit::Disabled:
        sameFolder();
        // The workbook goes beside the added file in "sub/", not beside the working copy.
        folder = document(QStringLiteral("sub/"));
        editAfter = window_->grbWhere->edtOutPath->text();
        break;
    case Edit::Empty:
        // The fallback folder is also written into the empty edit.
        folder = editAfter = documents;
        break;
    case Edit::ExistingWithoutSlash:
        // The target gets a slash added, but the edit keeps the text as typed.
        typed = editAfter = dir_.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(typed));
        folder = typed + QLatin1Char('/');
        break;
    case Edit::Missing:
        typed = dir_.filePath(QStringLiteral("new"));
        // A folder that is made also gets its trailing slash written into the edit.
        folder = editAfter = typed + QLatin1Char('/');
        break;
    case Edit::TwoLevelsMissing:
        typed = dir_.filePath(QStringLiteral("gone/deeper"));
        folder = editAfter = typed + QLatin1Char('/');
        break;
    }
    if (c.edit != Edit::Disabled)
        customFolder(typed);
    setScript({QStringLiteral("record ") + recordPath(), QStringLiteral("dest BIFF")});
    convert();

    const QString target = folder + QStringLiteral("a.xls");
    const QList<QByteArray> argv = RecordedFields(recordPath() + ".argv");
    ASSERT_GE(argv.size(), 2);
    EXPECT_EQ(argv[1], QFile::encodeName(QStringLiteral("--dest=") + target));
    EXPECT_EQ(window_->grbWhere->edtOutPath->text(), editAfter);
    // Only one missing level is created. With two missing, nothing is made and the row fails.
    if (c.edit == Edit::TwoLevelsMissing) {
        EXPECT_FALSE(QFileInfo::exists(typed));
        EXPECT_EQ(row(0).caption, "Failed");
    } else {
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(row(0).caption, "Succeed");
        EXPECT_EQ(state(0).TargetPath, target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BatchTargets,
    ::testing::Values(TargetCase{"SameFolder", Edit::Disabled, false},
                      TargetCase{"SameFolderAsTheAddedFileForACopy", Edit::Disabled, true},
                      TargetCase{"EmptyEditGetsTheDocumentsFolder", Edit::Empty, false},
                      TargetCase{"FolderWithoutSlash", Edit::ExistingWithoutSlash, false},
                      TargetCase{"ChosenFolderForACopy", Edit::ExistingWithoutSlash, true},
                      TargetCase{"MissingFolderIsMade", Edit::Missing, false},
                      TargetCase{"OnlyOneLevelIsMade", Edit::TwoLevelsMissing, false}),
    NamedCase());

enum class Engine { Fake, CannotStart };

struct VerdictCase {
    const char *name;
    QStringList script;
    QString box;  // empty: the run succeeded
    Engine engine = Engine::Fake;
    bool shortTimeout = false;
    bool boxIsPrefix = false;
};

void PrintTo(const VerdictCase &c, std::ostream *os) { *os << c.name; }

class BatchVerdicts : public BatchTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(BatchVerdicts, MarkTheRowAndTellTheUser)
{
    const VerdictCase &c = GetParam();
    // The file's first line names an interpreter that does not exist, so starting it fails.
    const QString unstartable = dir_.filePath(QStringLiteral("unstartable"));
    testsupport::write_file(unstartable.toStdString(), "#!/nonexistent/interpreter\n");
    makeBatchWindow([&](MainWindowContext &context) {
        if (c.engine == Engine::CannotStart)
            context.engineSource = unstartable;
        if (c.shortTimeout)
            context.engineLimits = RunLimits{300ms, 300ms};
    });
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    setScript(c.script);
    convert();

    const bool succeeded = c.box.isEmpty();
    EXPECT_EQ(row(0).caption, succeeded ? "Succeed" : "Failed");
    EXPECT_EQ(row(0).image, succeeded ? ImageHandled : ImageFailed);
    // Only a successful run records a target, in the default documents folder.
    EXPECT_EQ(state(0).TargetPath, succeeded ? window_->grbWhere->DocumentsFolder() + "a.xls" : QString());
    EXPECT_TRUE(state(0).Processed);

    ASSERT_EQ(messages_.shown.size(), 1u);
    const ShownMessage &box = messages_.shown[0];
    EXPECT_EQ(box.kind, std::optional<TMsgKind>(mkInformation));
    if (succeeded)
        EXPECT_EQ(box.text, "Conversion Completed.");
    else if (c.boxIsPrefix)
        EXPECT_TRUE(box.text.startsWith(c.box) && box.text.size() > c.box.size()) << box.text.toStdString();
    else
        EXPECT_EQ(box.text, c.box);

    // The busy window opens for the run and has gone before any box.
    ASSERT_GE(busy_->calls.size(), 2u);
    EXPECT_TRUE(busy_->calls[0].show);
    EXPECT_EQ(busy_->calls[0].intervalMs, 50);
    EXPECT_EQ(busy_->calls[0].title, progressTitle);
    EXPECT_EQ(busy_->calls[0].text, "Converting [a.pdf] ...");
    EXPECT_FALSE(busy_->calls[1].show);
    EXPECT_EQ(busy_->calls[1].title, progressTitle);
    // The busy window must be closed before any box appears.
    EXPECT_EQ(busy_->calls[1].messagesBefore, 0u);
    EXPECT_FALSE(busy_->calls.back().show);

    EXPECT_EQ(window_->pb->value(), window_->pb->minimum());
    // After a run the converter and any copies are gone from the private folder.
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();
}

// The "é" is split across two writes 250 ms apart and must be joined again. Output from both
// streams is kept in the order written, with all 12,000 filler characters.
const QString wholeOutput = QStringLiteral("start\nstderr one\ncaf\u00e9\nstderr two\n") + QString(9000, 'a')
                            + QString(3000, 'b') + QStringLiteral("\nend");

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchVerdicts,
    ::testing::Values(
        VerdictCase{"WorkbookWritten", {"dest BIFF", "exit 0"}, QString()},
        VerdictCase{"ExitWithOutput", {"out Error:\\nInvalid page range\\n", "exit 255"},
                    errorBox + "Error:\nInvalid page range\n"},
        VerdictCase{"WholeOutputInOrder",
                    {"out start\\n", "err stderr one\\n", "out caf\\xC3", "sleep 250", "out \\xA9\\n", "err stderr two\\n",
                     "fill out 9000 a", "fill err 3000 b", "out \\nend", "exit 255"},
                    errorBox + wholeOutput},
        VerdictCase{"NoWorkbook", {"exit 0"}, errorBox + "The converter wrote no workbook."},
        VerdictCase{"SilentExitCode", {"exit 3"}, errorBox + "The converter stopped with exit code 3."},
        VerdictCase{"Signal", {"dest BIFF", "signal 11"}, errorBox + "The converter stopped unexpectedly (signal 11)."},
        VerdictCase{"Hangs", {"out working\\n", "sleep 20000"}, errorBox + "The converter took too long and was stopped.",
                    Engine::Fake, true},
        VerdictCase{"CannotStart", {}, errorBox + "The converter could not be started: ", Engine::CannotStart, false,
                    true}),
    NamedCase());

// Rows of every kind in one batch; the bar counts the successes; a second
// batch finds every row handled.
TEST_F(BatchTest, EachRowOnceAndTheBarCountsSuccesses)
{
    const QStringList succeed{"dest BIFF"};
    const QStringList fail{"out Error:\\nInvalid page range\\n", "exit 255"};
    makeBatchWindow();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("b.pdf"))));
    dialogs_.scripts.push_back(cancelPassword());
    ASSERT_FALSE(window_->AddPdf(writeEncrypted(QStringLiteral("c.pdf"), "pw", "owner")));
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("d.pdf"))));

    // One script is used per run, in order: "a.pdf" succeeds, "b.pdf" fails, "d.pdf" succeeds. The
    // skipped "c.pdf" gets no run.
    std::deque<QStringList> scripts{succeed, fail, succeed};
    std::vector<std::pair<int, int>> barAtShows;
    std::vector<int> selectedAtShows;
    // At each busy window the test notes the bar, the selected row, and then sets that run's
    // script.
    busy_->onShow = [&] {
        barAtShows.emplace_back(window_->pb->value(), window_->pb->maximum());
        selectedAtShows.push_back(window_->lv->currentIndex().row());
        setScript(scripts.front());
        scripts.pop_front();
    };
    convert();

    // The maximum counts all four rows, the skipped one too. The value counts earlier successes: 0
    // before "a", then 1 before "b" and, since "b" failed, still 1 before "d".
    EXPECT_EQ(barAtShows, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {1, 4}}));
    // Each run selects its own row. Row 2 is skipped and never selected.
    EXPECT_EQ(selectedAtShows, (std::vector<int>{0, 1, 3}));
    const std::vector<std::pair<QString, int>> marks{{"Succeed", 1}, {"Failed", 0}, {"Skip", 1}, {"Succeed", 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::make_pair(row(i).caption, row(i).image), marks[i]) << i;
        EXPECT_TRUE(state(i).Processed) << i;
    }
    EXPECT_FALSE(state(0).TargetPath.isEmpty());
    EXPECT_TRUE(state(1).TargetPath.isEmpty());
    EXPECT_TRUE(state(2).TargetPath.isEmpty());
    EXPECT_FALSE(state(3).TargetPath.isEmpty());
    // Each failed run shows its own box, and the batch ends with a single completion box.
    EXPECT_EQ(boxTexts(), (std::vector<QString>{errorBox + "Error:\nInvalid page range\n", "Conversion Completed."}));
    EXPECT_EQ(window_->pb->value(), window_->pb->minimum());

    // The calls are cleared, so the second batch is shown to open no busy window.
    busy_->calls.clear();
    convert();
    EXPECT_TRUE(busy_->calls.empty());
    EXPECT_EQ(boxTexts().size(), 2u) << "a batch without a run completes nothing";
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();
}

// Working copies and the converter go; a link is removed, never followed.
TEST_F(BatchTest, PrivateFolderIsEmptyAfterwards)
{
    makeBatchWindow();
    dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(writeEncrypted(QStringLiteral("p.pdf"), "pw", "owner")));
    const QString outside = dir_.filePath(QStringLiteral("outside.txt"));
    testsupport::write_file(outside.toStdString(), "keep me");
    // A link in the private folder points to a file outside it. Cleaning up must remove the link
    // and leave the target untouched.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(window_->TempFolder().path() + "/link").constData()),
              0);
    ASSERT_FALSE(tempFolderEntries().isEmpty());
    convert();
    EXPECT_EQ(row(0).caption, "Succeed");
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();
    EXPECT_EQ(testsupport::read_file(outside.toStdString()), "keep me");
}

// A kit whose working copies are never written.
class KitWithoutCopies final : public TQuickPDF0726 {
public:
    // The copy is reported as not written, so the protected row keeps the original file as its
    // source.
    int PdfDecryptCopy(const QString &, const QString &, const QString &) override { return 0; }
};

// The converter would need the password on its command line: the row fails
// without a run.
TEST_F(BatchTest, ProtectedDocumentWithoutACopyIsNotRun)
{
    makeBatchWindow([](MainWindowContext &context) {
        context.makePdfKit = [] { return std::make_unique<KitWithoutCopies>(); };
    });
    const QString added = writeEncrypted(QStringLiteral("p.pdf"), "pw", "owner");
    dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(added));
    ASSERT_EQ(state(0).SourcePath, added);
    // This drops the busy calls made during the add, so `shows()` sees only the batch.
    busy_->calls.clear();
    setScript({QStringLiteral("record ") + recordPath(), QStringLiteral("dest BIFF")});
    convert();
    EXPECT_EQ(row(0).caption, "Failed");
    EXPECT_EQ(state(0).TargetPath, QString());
    // No arguments were recorded, so the converter never started.
    EXPECT_FALSE(QFileInfo::exists(recordPath() + ".argv"));
    EXPECT_TRUE(shows().empty());
    EXPECT_EQ(boxTexts(), std::vector<QString>{errorBox + "The protected document could not be prepared for conversion."});
}

// While the converter runs the window keeps working, but nothing can change
// the list, start another batch, end the program or open a help file or the
// about box, which would hold the batch back.
TEST_F(BatchTest, WindowIsBusyWhileTheConverterRuns)
{
    makeBatchWindow();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    window_->show();
    setScript({"sleep 800", "dest BIFF"});
    bool checked = false;
    busy_->onShow = [&] {
        // This fires 300 ms into the converter's 800 ms sleep. The window's event loop keeps
        // running during the run.
        QTimer::singleShot(300, window_.get(), [&] {
            checked = true;
            EXPECT_TRUE(window_->Busy());
            expectControlsEnabled(false);
            window_->close();
            EXPECT_TRUE(window_->isVisible());
            // A second click during the run must not start another batch, which the single show
            // confirms.
            window_->btnDecrypt->click();
            // The signal is emitted directly, as a right click would, yet the menu must stay
            // closed.
            emit window_->lv->customContextMenuRequested(QPoint(10, 10));
            EXPECT_FALSE(window_->ListViewMenu->isVisible());
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(writePlain(QStringLiteral("b.pdf")))});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_->lv->viewport(), &enter);
            EXPECT_FALSE(enter.isAccepted());
        });
    };
    convert();
    EXPECT_TRUE(checked);
    EXPECT_EQ(shows().size(), 1u) << "a second batch started";
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Conversion Completed."});
    EXPECT_FALSE(window_->Busy());
    expectControlsEnabled(true);
}

// Told to end while the converter runs, the window stops it at once, closes
// the busy window and goes no further: no row is marked, no box is shown, the
// private folder is cleared, and nothing new starts.
TEST_F(BatchTest, EndingStopsTheRunAndTheBatchAtOnce)
{
    makeBatchWindow();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("b.pdf"))));
    setScript({"sleep 20000", "dest BIFF"});
    // This ends the window 300 ms into a 20 s sleep, so the elapsed check below shows the
    // converter was stopped.
    busy_->onShow = [&] { QTimer::singleShot(300, window_.get(), [&] { window_->EndNow(); }); };
    QElapsedTimer clock;
    clock.start();
    convert();
    EXPECT_LT(clock.elapsed(), 5000) << "the converter was not stopped";
    EXPECT_TRUE(window_->Ending());
    EXPECT_EQ(shows().size(), 1u);
    ASSERT_FALSE(busy_->calls.empty());
    EXPECT_FALSE(busy_->calls.back().show);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(row(i).caption, "Ready") << i;
        EXPECT_FALSE(state(i).Processed) << i;
    }
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(tempFolderEntries().isEmpty()) << tempFolderEntries().join(' ').toStdString();

    // After the window has ended it neither adds a row nor starts a run.
    EXPECT_FALSE(window_->AddPdf(writePlain(QStringLiteral("c.pdf"))));
    convert();
    EXPECT_EQ(shows().size(), 1u);
    EXPECT_EQ(rowCount(), 2);
}

// The converter cannot be written out: the program ends without the exit
// question, saving its settings as at every end.
TEST_F(BatchTest, ConverterThatCannotBeWrittenEndsTheProgram)
{
    // The converter's source does not exist, so it cannot be written into the private folder.
    makeBatchWindow([](MainWindowContext &context) { context.engineSource = QStringLiteral("/nonexistent/engine"); });
    dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(writeEncrypted(QStringLiteral("p.pdf"), "pw", "owner")));
    busy_->calls.clear();
    // Choosing the same folder here lets the check after the window is destroyed see the setting
    // saved at the end.
    window_->grbWhere->rbtOutputSamePath->click();
    window_->show();
    convert();

    ASSERT_EQ(messages_.shown.size(), 1u) << "the exit question was asked";
    EXPECT_EQ(messages_.shown[0].text, "Core file corrupt, Please re-install this application.");
    EXPECT_EQ(messages_.shown[0].kind, std::optional<TMsgKind>(mkInformation));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(row(0).caption, "Ready");
    EXPECT_FALSE(state(0).Processed);
    EXPECT_TRUE(busy_->calls.empty());
    EXPECT_TRUE(tempFolderEntries().isEmpty());
    // Settings are saved when the window is destroyed, so the file is read only after the reset.
    window_.reset();
    EXPECT_TRUE(OptionsFile(optionsPath()).outputToSamePath());
}

}  // namespace
}  // namespace frontendtest
