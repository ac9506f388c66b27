// Adding documents to the main window's list: the analysis, the password
// prompt, the working copy of a protected document, the options, the file
// dialog and drops, on PDFs from the test support's writer and qpdf.
#include "main_window_fixture.h"

#include "document_list.h"
#include "output_setting_group.h"
#include "pdf_fixtures.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "unwritable_folder.h"
#include "untCommon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <ostream>

namespace frontendtest {
namespace {

// The two passwords differ, so the cases can tell an add opened with the user password from one
// opened with the owner password.
const std::string userPw = "user-pw";
const std::string ownerPw = "owner-pw";
const QString progressTitle = QStringLiteral("Quorvin PDF to Excel - Progress");

// `make` builds each kind on disk. `Missing` names a file that is never written, and `Folder` is a
// directory whose name ends in ".pdf".
enum class Doc { Plain, Protected, OwnerOnly, Damaged, NotPdf, Missing, Folder, ZerosTwoGiB };

// One answer to a dialog: a password typed and OK, or Cancel.
struct Answer {
    // Each answer is taken by the next password prompt in the order the prompts appear.
    std::optional<QString> password;  // none: Cancel
};
const Answer Cancel{};
Answer Pw(const std::string &password) { return Answer{QString::fromStdString(password)}; }

struct AddCase {
    const char *name;
    Doc doc;
    std::vector<Answer> prompts;  // the password prompts, in order
    // This decides what `AddPdf` is expected to return, and whether the options dialog follows the
    // prompts.
    bool added;                   // "Ready", else "Skip"
    QString password;             // the record's
    bool copied;                  // SourcePath is a working copy
};

void PrintTo(const AddCase &c, std::ostream *os) { *os << c.name; }

// `lstat` reports a link's own mode instead of its target's. The mask keeps the permission bits
// plus setuid, setgid and sticky. A failed call gives 0, which matches neither 0700 nor 0600, so
// the check fails.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class AddPdfTest : public MainWindowTest {
protected:
    // Each path comes from `document`, inside the fixture's folder. A test calls this before
    // `makeWindow`, so the file is there before the window starts.
    QString make(Doc doc)
    {
        switch (doc) {
        case Doc::Plain: return writePlain(QStringLiteral("plain.pdf"));
        case Doc::Protected: return writeEncrypted(QStringLiteral("protected.pdf"), userPw, ownerPw);
        case Doc::OwnerOnly: return writeEncrypted(QStringLiteral("owner only.pdf"), "", ownerPw);
        case Doc::Damaged: {
            const QString path = document(QStringLiteral("damaged.pdf"));
            // The titled PDF goes through `truncated` with 60. The result keeps the start of a PDF
            // but no longer holds a whole document.
            testsupport::write_file(path.toStdString(), testsupport::truncated(titled_pdf("damaged"), 60));
            return path;
        }
        case Doc::NotPdf: {
            const QString path = document(QStringLiteral("notes.pdf"));
            testsupport::write_file(path.toStdString(), "Only some notes.\n");
            return path;
        }
        case Doc::Missing: return document(QStringLiteral("typed but missing.pdf"));
        case Doc::Folder: {
            const QString path = document(QStringLiteral("folder.pdf"));
            QDir().mkpath(path);
            return path;
        }
        case Doc::ZerosTwoGiB: {
            const QString path = document(QStringLiteral("zeros.pdf"));
            // The shift is done in 64 bits: 2 << 30 is 2,147,483,648, one more than a 32-bit int
            // holds.
            EXPECT_TRUE(write_sparse_zeros(path.toStdString(), std::int64_t(2) << 30));
            return path;
        }
        }
        // This is reached by no enumerator. It keeps every path of the function returning a value.
        return QString();
    }

    // The scripts are queued in the same order as the prompts. A cancel is also a script, so every
    // prompt listed has its own answer.
    void answer(const std::vector<Answer> &prompts)
    {
        for (const Answer &a : prompts)
            dialogs_.scripts.push_back(a.password ? typePassword(*a.password) : cancelPassword());
    }

    // Where the window keeps working copies.
    QString privateFolder() const { return window_->TempFolder().path(); }
};

class AddPdfCases : public AddPdfTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddPdfCases, AddsOneRowAsAnalysed)
{
    const AddCase &c = GetParam();
    const QString path = make(c.doc);
    makeWindow();
    answer(c.prompts);

    const auto started = std::chrono::steady_clock::now();
    // The limit also covers the 2 GiB file of zeros. Reading it through before giving up would
    // exceed ten seconds.
    EXPECT_EQ(window_->AddPdf(path), c.added);
    // A file that is no PDF never keeps the window waiting (gigabytes of
    // zeros once took minutes).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    // Each password prompt counts as one "TfrmPassword". Only a document that was added then goes
    // on to the options dialog.
    std::vector<QString> expectedDialogs(c.prompts.size(), QStringLiteral("TfrmPassword"));
    if (c.added)
        expectedDialogs.push_back(QStringLiteral("TfrmParams"));
    EXPECT_EQ(dialogs_.shown, expectedDialogs);
    // Each prompt names the added path, even when the password typed before it was wrong.
    EXPECT_EQ(promptedFiles_, std::vector<QString>(c.prompts.size(), path));
    // gtest builds the message only on failure, so `front()` is then called on a list that is not
    // empty.
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text.toStdString();

    ASSERT_EQ(rowCount(), 1);
    const QFileInfo file(path);
    // The folder column shows the document's folder with a trailing slash.
    const QString folder = file.absolutePath() + QLatin1Char('/');
    if (c.added) {
        EXPECT_EQ(row(0), (ShownRow{"Ready", 2, file.fileName(), folder, FormatFileSize(file.size()), "1"}));
    } else {
        // For a skipped row the size and page count are unknown, so both show "?".
        EXPECT_EQ(row(0), (ShownRow{"Skip", 2, file.fileName(), folder, "?", "?"}));
    }
    const TPDFState &record = state(0);
    EXPECT_EQ(record.Convertible, c.added);
    EXPECT_EQ(record.Password, c.password);
    EXPECT_FALSE(record.Processed);
    EXPECT_EQ(record.TargetPath, QString());
    EXPECT_EQ(record.PageRange, QString());
    // `Graphics` is true in every case, skipped rows included.
    EXPECT_TRUE(record.Graphics);

    // A document that is not copied is kept where it was added, and the busy window is never
    // opened for it.
    if (!c.copied) {
        EXPECT_EQ(record.SourcePath, path);
        EXPECT_TRUE(busy_->calls.empty());
        return;
    }
    // The copy: in a folder of its own in the private folder, under the
    // source's name, unencrypted for qpdf and Poppler alike.
    const QFileInfo copy(record.SourcePath);
    EXPECT_EQ(copy.fileName(), file.fileName());
    // `section(..., 0, -2)` drops the last element. For "<private>/x/plain.pdf" the copy's folder
    // is "<private>/x", and its parent must be the private folder itself.
    EXPECT_EQ(copy.absoluteDir().absolutePath().section(QLatin1Char('/'), 0, -2), privateFolder());
    // The private folder, the copy's own folder and the copy itself must be readable by their
    // owner alone.
    EXPECT_EQ(modeOf(privateFolder()), 0700u);
    EXPECT_EQ(modeOf(copy.absolutePath()), 0700u);
    EXPECT_EQ(modeOf(copy.absoluteFilePath()), 0600u);
    EXPECT_TRUE(qpdf_sees_no_encryption(record.SourcePath.toStdString()));
    // The title is read without a password. This proves the copy is decrypted and is the same
    // document.
    EXPECT_EQ(unencrypted_title(record.SourcePath.toStdString()), std::optional<std::string>(file.fileName().toStdString()));

    // The busy window is opened for decryption with a 10 ms interval and then closed, under the
    // same title both times.
    ASSERT_EQ(busy_->calls.size(), 2u);
    EXPECT_TRUE(busy_->calls[0].show);
    EXPECT_EQ(busy_->calls[0].intervalMs, 10);
    EXPECT_EQ(busy_->calls[0].title, progressTitle);
    EXPECT_EQ(busy_->calls[0].text, QStringLiteral("Decrypting [%1] ...").arg(file.fileName()));
    EXPECT_FALSE(busy_->calls[1].show);
    EXPECT_EQ(busy_->calls[1].title, progressTitle);
}

// This is the user password as the record stores it after it was typed.
const QString typedUser = QString::fromStdString(userPw);

// A cancelled prompt leaves the last wrong password in the record: "wrong", or "y" for the damaged
// file. A document with only an owner password is added with no prompt, yet it is still copied.
INSTANTIATE_TEST_SUITE_P(
    Documents, AddPdfCases,
    ::testing::Values(AddCase{"Plain", Doc::Plain, {}, true, "", false},
                      AddCase{"ProtectedRightPassword", Doc::Protected, {Pw(userPw)}, true, typedUser, true},
                      AddCase{"ProtectedOwnerPassword", Doc::Protected, {Pw(ownerPw)}, true,
                              QString::fromStdString(ownerPw), true},
                      AddCase{"ProtectedWrongThenRight", Doc::Protected, {Pw("wrong"), Pw(userPw)}, true, typedUser,
                              true},
                      AddCase{"ProtectedCancelled", Doc::Protected, {Cancel}, false, "", false},
                      AddCase{"ProtectedWrongThenCancelled", Doc::Protected, {Pw("wrong"), Cancel}, false, "wrong",
                              false},
                      AddCase{"OwnerPasswordOnly", Doc::OwnerOnly, {}, true, "", true},
                      AddCase{"DamagedAsksUntilCancelled", Doc::Damaged, {Pw("x"), Pw("y"), Cancel}, false, "y", false},
                      AddCase{"NotAPdf", Doc::NotPdf, {Cancel}, false, "", false},
                      AddCase{"TypedNameThatDoesNotExist", Doc::Missing, {Cancel}, false, "", false},
                      AddCase{"Folder", Doc::Folder, {Cancel}, false, "", false},
                      AddCase{"TwoGigabytesOfZeros", Doc::ZerosTwoGiB, {Cancel}, false, "", false}),
    NamedCase());

struct OptionsCase {
    const char *name;
    bool ok;
    bool allPages;
    // A null value leaves the page edit untouched, while a set value replaces its text.
    QString typed;  // null: nothing typed
    bool tables;
    QString pageRange;
    bool graphics;
};

void PrintTo(const OptionsCase &c, std::ostream *os) { *os << c.name; }

class AddPdfOptions : public AddPdfTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(AddPdfOptions, GoIntoTheRecord)
{
    const OptionsCase &c = GetParam();
    makeWindow();
    // The options script is queued before the add. A plain document has no prompt, so the options
    // dialog is the first dialog to take a script.
    dialogs_.scripts.push_back(c.ok ? chooseOptions(c.allPages, c.typed, c.tables) : cancelOptions());
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    EXPECT_EQ(state(0).PageRange, c.pageRange);
    EXPECT_EQ(state(0).Graphics, c.graphics);
}

// Typed ranges are kept exactly as typed, even with a leading blank and junk. Pages chosen without
// typing get the edit's "1-2". A cancel still adds the document, with all pages and graphics on.
INSTANTIATE_TEST_SUITE_P(
    Dialog, AddPdfOptions,
    ::testing::Values(OptionsCase{"AllPagesIgnoresTheTypedRange", true, true, "3-5", true, "", true},
                      OptionsCase{"PagesAsTyped", true, false, " 3-5,x", true, " 3-5,x", true},
                      OptionsCase{"PagesWithoutTyping", true, false, QString(), true, "1-2", true},
                      OptionsCase{"TablesOff", true, true, QString(), false, "", false},
                      OptionsCase{"CancelGivesAllPagesAndTables", false, false, QString(), false, "", true}),
    NamedCase());

// The working copy cannot be written: the row keeps the protected file and
// its password, and nothing is reported.
TEST_F(AddPdfTest, FailedDecryptionKeepsTheOriginal)
{
    const QString path = make(Doc::Protected);
    makeWindow();
    {
        // The folder stays unwritable only inside this block. It becomes writable again before the
        // checks and before the fixture cleans up.
        const unwritable_folder locked(privateFolder().toStdString());
        // Some systems cannot make a folder unwritable (for example, when tests run as root). Then
        // the case says nothing, so it is skipped.
        if (!locked.ok())
            GTEST_SKIP() << "no unwritable folder can be made here";
        answer({Pw(userPw)});
        ASSERT_TRUE(window_->AddPdf(path));
    }
    EXPECT_EQ(row(0).caption, "Ready");
    EXPECT_EQ(state(0).SourcePath, path);
    EXPECT_EQ(state(0).Password, typedUser);
    EXPECT_TRUE(state(0).Convertible);
    EXPECT_TRUE(messages_.shown.empty());
    // Even when the copy fails, the busy window is opened and then closed again.
    ASSERT_EQ(busy_->calls.size(), 2u);
    EXPECT_FALSE(busy_->calls[1].show);
}

TEST_F(AddPdfTest, TwoProtectedDocumentsOfTheSameNameGetCopiesOfTheirOwn)
{
    // The two documents share a name but carry different titles, so the check can tell which copy
    // came from which source.
    const QString first = writeEncrypted(QStringLiteral("north/report.pdf"), userPw, ownerPw, "North");
    const QString second = writeEncrypted(QStringLiteral("south/report.pdf"), userPw, ownerPw, "South");
    makeWindow();
    answer({Pw(userPw)});
    ASSERT_TRUE(window_->AddPdf(first));
    answer({Pw(userPw)});
    ASSERT_TRUE(window_->AddPdf(second));

    ASSERT_EQ(rowCount(), 2);
    // Both copies would otherwise be named "report.pdf" in the private folder, so each needs a
    // folder of its own.
    EXPECT_NE(state(0).SourcePath, state(1).SourcePath);
    EXPECT_EQ(unencrypted_title(state(0).SourcePath.toStdString()), std::optional<std::string>("North"));
    EXPECT_EQ(unencrypted_title(state(1).SourcePath.toStdString()), std::optional<std::string>("South"));
    EXPECT_EQ(row(0).folder, QFileInfo(first).absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(row(1).folder, QFileInfo(second).absolutePath() + QLatin1Char('/'));
}

TEST_F(AddPdfTest, SizeOfTwoGigabytesAndMoreIsShown)
{
    const QString path = document(QStringLiteral("huge.pdf"));
    // `write_sparse_pdf` returns the final size. The size must be above 2 GiB, which no 32-bit int
    // can hold.
    const std::int64_t size = write_sparse_pdf(path.toStdString(), titled_pdf("huge"), std::int64_t(2) << 30);
    ASSERT_GT(size, std::int64_t(2) << 30);
    makeWindow();
    ASSERT_TRUE(window_->AddPdf(path));
    EXPECT_EQ(row(0).caption, "Ready");
    // This is the size just past 2 GiB, formatted with two decimals.
    EXPECT_EQ(row(0).size, "2.00 GB");
    EXPECT_EQ(row(0).pages, "1");
}

TEST_F(AddPdfTest, FileNameIsShownAsItIs)
{
    // The name holds quotes, tag-like text and non-ASCII letters. The prompt, the list, the copy
    // and the busy text must all use it unchanged.
    const QString name = QStringLiteral("Q1 \"final\" <b>bold <i>Z\u00FCrich \u00E9t\u00E9's.pdf");
    const QString path = writeEncrypted(name, userPw, ownerPw);
    makeWindow();
    answer({Pw(userPw)});
    ASSERT_TRUE(window_->AddPdf(path));
    EXPECT_EQ(promptedFiles_, std::vector<QString>{path});
    EXPECT_EQ(window_->lvItems->data(window_->lvItems->index(0, DocumentListModel::FileColumn)).toString(), name);
    EXPECT_EQ(QFileInfo(state(0).SourcePath).fileName(), name);
    ASSERT_FALSE(busy_->calls.empty());
    EXPECT_EQ(busy_->calls[0].text, QStringLiteral("Decrypting [%1] ...").arg(name));
}

// A row added to a list fuller than the window is scrolled into view, also
// one whose password prompt was cancelled.
TEST_F(AddPdfTest, RowAddedToAFullListIsScrolledIntoView)
{
    const QString plain = make(Doc::Plain);
    const QString missing = make(Doc::Missing);
    makeWindow();
    window_->show();
    // Events are processed first, so the view has laid out and scrolled before the last row's
    // rectangle is compared with the viewport.
    const auto lastRowShown = [this] {
        QApplication::processEvents();
        const QModelIndex last = window_->lvItems->index(rowCount() - 1, DocumentListModel::FileColumn);
        return window_->lv->viewport()->rect().contains(window_->lv->visualRect(last));
    };
    // Thirty rows are more than the shown window holds, so later rows are only visible if the list
    // scrolls to them.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(window_->AddPdf(plain));
        ASSERT_TRUE(lastRowShown()) << "row " << i;
    }
    answer({Cancel});
    ASSERT_FALSE(window_->AddPdf(missing));
    EXPECT_EQ(row(rowCount() - 1).caption, "Skip");
    EXPECT_TRUE(lastRowShown());
    // A scroll position above zero proves the list really overflowed, so the visibility check
    // meant something.
    EXPECT_GT(window_->lv->verticalScrollBar()->value(), 0);
}

// While the copy is written, the window lets nothing change the list.
TEST_F(AddPdfTest, WindowIsBusyWhileDecrypting)
{
    const QString path = make(Doc::Protected);
    makeWindow();
    window_->show();
    bool checked = false;
    // This runs while the busy window is shown, that is, during decryption. Closing the window is
    // refused, and a nested add returns false.
    busy_->onShow = [&] {
        checked = true;
        EXPECT_TRUE(window_->Busy());
        expectControlsEnabled(false);
        window_->close();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_FALSE(window_->AddPdf(document(QStringLiteral("plain.pdf"))));
    };
    answer({Pw(userPw)});
    // The file for the nested add exists, so that add is refused because the window is busy, not
    // because the file is missing.
    writePlain(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(window_->AddPdf(path));
    EXPECT_TRUE(checked);
    // The nested add left no row, so the only row is the protected document's.
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(messages_.shown.empty()) << "closing asked a question";
    EXPECT_FALSE(window_->Busy());
    expectControlsEnabled(true);
}

// Sends a drop of `paths` to the list as the desktop would.
bool drop(TfrmMain &window, const QList<QUrl> &urls)
{
    // The events are sent straight to the viewport and handled before each send returns. Their
    // order is enter, then move, then drop.
    QMimeData data;
    data.setUrls(urls);
    QWidget *viewport = window.lv->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // If the enter is refused, no drop follows, as with a real drag.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // Unlike the enter and move events, the drop event takes its position as `QPointF`.
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    return dropped.isAccepted();
}

QList<QUrl> localUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

using DropTest = AddPdfTest;

TEST_F(DropTest, PdfsAmongTheDroppedFilesAreAddedInOrderAfterTheDrop)
{
    const QString a = writePlain(QStringLiteral("a.pdf"));
    const QString notes = document(QStringLiteral("notes.txt"));
    testsupport::write_file(notes.toStdString(), "notes");
    const QString upper = writePlain(QStringLiteral("REPORT.PDF"));
    const QString folder = make(Doc::Folder);
    makeWindow();
    QList<QUrl> urls = localUrls({a, notes, upper, document(QStringLiteral("missing.pdf")), folder});
    // A remote URL goes between "a.pdf" and the notes. It must be skipped like the text file, the
    // missing file and the folder, with no prompt for any of them.
    urls.insert(1, QUrl(QStringLiteral("https://example.org/remote.pdf")));
    ASSERT_TRUE(drop(*window_, urls));
    // Rows are added only later, from the event loop, so the drop itself returns at once.
    EXPECT_EQ(rowCount(), 0) << "added before the drop returned";
    QApplication::processEvents();

    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(row(0).fileName, "a.pdf");
    EXPECT_EQ(row(1).fileName, "REPORT.PDF");
    // Only the two PDFs that exist reach the options dialog. Skipped entries show no dialog at
    // all.
    EXPECT_EQ(dialogs_.shown, (std::vector<QString>{"TfrmParams", "TfrmParams"}));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DropTest, CancelledPromptEndsTheDrop)
{
    const QString a = writePlain(QStringLiteral("a.pdf"));
    const QString locked = make(Doc::Protected);
    const QString b = writePlain(QStringLiteral("b.pdf"));
    makeWindow();
    // The first script cancels the options for "a.pdf", which still adds it. The second cancels
    // the password prompt for the protected file, which ends the drop before "b.pdf".
    dialogs_.scripts.push_back(cancelOptions());
    dialogs_.scripts.push_back(cancelPassword());
    ASSERT_TRUE(drop(*window_, localUrls({a, locked, b})));
    QApplication::processEvents();

    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(row(0).fileName, "a.pdf");
    EXPECT_EQ(row(1).fileName, "protected.pdf");
    EXPECT_EQ(row(1).caption, "Skip");
    EXPECT_EQ(dialogs_.shown, (std::vector<QString>{"TfrmParams", "TfrmPassword"}));
}

TEST_F(DropTest, RefusedWhenTheTemporaryPathIsUnusable)
{
    const QString a = writePlain(QStringLiteral("a.pdf"));
    // The temporary path is a folder that does not exist, so the window refuses the drag as soon
    // as it enters.
    makeWindow([&](MainWindowContext &context) { context.tempPath = dir_.filePath(QStringLiteral("missing")); });
    EXPECT_FALSE(drop(*window_, localUrls({a})));
    QApplication::processEvents();
    EXPECT_EQ(rowCount(), 0);
}

// A kit that analyses everything but reports a size that is no number.
class KitWithABadSize final : public TQuickPDF0726 {
public:
    // The count lives in the test, which reads it after the kit has gone.
    explicit KitWithABadSize(int &releases) : releases_(releases) {}
    bool PdfAnalyse(const QString &, const QString &) override { return true; }
    QString PdfAnalysisItem(int item) const override
    {
        // Only the file size is not a number. Every other item reads "0".
        return item == itemFileSize ? QStringLiteral("12abc") : QStringLiteral("0");
    }
    void PdfReleaseAnalysis() override { ++releases_; }

private:
    int &releases_;
};

// The error ends the drop as well.
TEST_F(DropTest, SizeThatIsNoNumberEndsTheAddInTheErrorBox)
{
    int releases = 0;
    makeWindow([&](MainWindowContext &context) {
        context.makePdfKit = [&releases] { return std::make_unique<KitWithABadSize>(releases); };
    });
    ASSERT_TRUE(drop(*window_, localUrls({writePlain(QStringLiteral("a.pdf")), writePlain(QStringLiteral("b.pdf"))})));
    QApplication::processEvents();
    EXPECT_EQ(rowCount(), 0);
    // The analysis is released once: the first add failed, and the second file was never analysed.
    EXPECT_EQ(releases, 1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "'12abc' is not a valid integer value");
    // The error is shown as an error box, unlike the information boxes of a batch.
    EXPECT_EQ(messages_.shown[0].kind, std::optional<TMsgKind>(mkError));
    EXPECT_EQ(messages_.shown[0].caption, "Quorvin PDF to Excel");
}

using FileDialogTest = AddPdfTest;

TEST_F(FileDialogTest, AddsThePickedFile)
{
    const QString path = writePlain(QStringLiteral("picked.pdf"));
    makeWindow();
    // The script checks the dialog's setup, then hands the dialog to `pickFile` to choose the
    // file.
    dialogs_.scripts.push_back([&](QDialog &dialog) {
        auto &files = dynamic_cast<QFileDialog &>(dialog);
        EXPECT_EQ(files.objectName(), "OpenDialog1");
        EXPECT_EQ(files.nameFilters(), QStringList{"Adobe PDF Files (*.pdf)"});
        EXPECT_EQ(files.fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
        return pickFile(path)(dialog);
    });
    window_->btnAdd->click();
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(row(0).fileName, "picked.pdf");
    EXPECT_EQ(state(0).SourcePath, path);
    // The options dialog follows the file dialog for the picked file.
    EXPECT_EQ(dialogs_.shown, (std::vector<QString>{"QFileDialog", "TfrmParams"}));
}

// Whatever a picked file's name holds, the dialog adds that file, under its
// own name.
struct PickedName {
    const char *name;  // the case's
    const char *file;  // UTF-8
};

void PrintTo(const PickedName &c, std::ostream *os) { *os << c.name; }

class PickedNames : public FileDialogTest, public ::testing::WithParamInterface<PickedName> {};

TEST_P(PickedNames, AreAddedAsPicked)
{
    const QString name = QString::fromUtf8(GetParam().file);
    const QString path = writePlain(name);
    makeWindow();
    dialogs_.scripts.push_back(pickFile(path));
    window_->btnAdd->click();
    // gtest builds the message only on failure, when the list is not empty. A name that was passed
    // to the kit unchanged needs no prompt.
    EXPECT_TRUE(promptedFiles_.empty()) << "prompted for " << promptedFiles_.front().toStdString();
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(row(0).caption, "Ready");
    EXPECT_EQ(row(0).fileName, name);
    EXPECT_EQ(state(0).SourcePath, path);
}

// Quotes, a leading dash, runs of blanks and non-ASCII letters must not change which file is
// added.
INSTANTIATE_TEST_SUITE_P(Names, PickedNames,
                         ::testing::Values(PickedName{"QuoteInside", "q\"uote.pdf"},
                                           PickedName{"QuotedWhole", "\"quoted\".pdf"},
                                           PickedName{"QuotedBlank", "two \" \" quotes.pdf"},
                                           PickedName{"LeadingDash", "-leading dash.pdf"},
                                           PickedName{"Blanks", "  blanks  .pdf"},
                                           PickedName{"BeyondAscii", "Z\u00FCrich \u00E9t\u00E9.pdf"}),
                         NamedCase());

// A single name typed in quotes, as file dialogs allow, still names the file
// inside them.
TEST_F(FileDialogTest, NameTypedInQuotesAddsTheFileInside)
{
    const QString path = writePlain(QStringLiteral("typed.pdf"));
    makeWindow();
    dialogs_.scripts.push_back([path](QDialog &dialog) {
        auto &files = dynamic_cast<QFileDialog &>(dialog);
        // The typed name is relative, so the dialog's folder must be the folder of the file.
        files.setDirectory(QFileInfo(path).absolutePath());
        auto *nameBox = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // Without the name box the dialog is rejected. The test then fails on the row count, not
        // on a null pointer.
        if (!nameBox)
            return int(QDialog::Rejected);
        nameBox->setText(QStringLiteral("\"typed.pdf\""));
        static_cast<QDialog &>(files).accept();
        return files.result();
    });
    window_->btnAdd->click();
    EXPECT_TRUE(promptedFiles_.empty());
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(state(0).SourcePath, path);
}

// The list menu's "Add Files" opens the same dialog; a typed name that does
// not exist leads to the password prompt.
TEST_F(FileDialogTest, TypedNameThatDoesNotExistIsPromptedFor)
{
    // `document` only builds the path. No file is written under this name.
    const QString typed = document(QStringLiteral("not there.pdf"));
    makeWindow();
    dialogs_.scripts.push_back(pickFile(typed));
    dialogs_.scripts.push_back(cancelPassword());
    window_->AddFiles1->trigger();
    EXPECT_EQ(promptedFiles_, std::vector<QString>{typed});
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(row(0).caption, "Skip");
}

TEST_F(FileDialogTest, CancelAddsNothing)
{
    // No script is queued, so the file dialog ends without a pick.
    makeWindow();
    window_->btnAdd->click();
    EXPECT_EQ(dialogs_.shown, std::vector<QString>{"QFileDialog"});
    EXPECT_EQ(rowCount(), 0);
}

}  // namespace
}  // namespace frontendtest
