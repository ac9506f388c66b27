/*
 * Builds the main-window fixture in a fresh temporary folder that holds the documents, a temp path
 * and an options file. makeWindow fills a standard context with those paths and a recorder in
 * place of the busy window, so it must run before any helper that reads window_. The helpers write
 * plain or encrypted PDFs into the documents folder and read rows and states back from the
 * window's list model. They also make scripted answers for the password, options and file dialogs.
 * Each script downcasts its dialog by reference, so handing it the wrong dialog type makes
 * dynamic_cast throw std::bad_cast.
 */
#include "main_window_fixture.h"

#include "document_list.h"
#include "frm_Params.h"
#include "frm_Password.h"
#include "output_setting_group.h"
#include "pdf_fixtures.h"
#include "pdf_writer.h"
#include "run_process.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <ostream>

namespace frontendtest {

void BusyWindowRecorder::show(int intervalMs, const QString &title, const QString &text)
{
    // Each record keeps the count of message boxes shown so far, so a test can tell whether a box
    // came before or after the busy window; onShow then runs while busy.
    calls.push_back({true, intervalMs, title, text, messages_.shown.size()});
    if (onShow)
        onShow();
}

void BusyWindowRecorder::close(const QString &title)
{
    // A close carries no interval or text; only the title and the message count are kept.
    calls.push_back({false, 0, title, QString(), messages_.shown.size()});
}

// Compares every field, so EXPECT_EQ can be used on ShownRow values; PrintTo below makes a
// mismatch readable.
bool operator==(const ShownRow &a, const ShownRow &b)
{
    return a.caption == b.caption && a.image == b.image && a.fileName == b.fileName && a.folder == b.folder
           && a.size == b.size && a.pages == b.pages;
}

void PrintTo(const ShownRow &row, std::ostream *os)
{
    *os << '{' << row.caption.toStdString() << ", image " << row.image << ", " << row.fileName.toStdString()
        << ", " << row.folder.toStdString() << ", " << row.size.toStdString() << ", " << row.pages.toStdString()
        << '}';
}

void MainWindowTest::SetUp()
{
    // document(QString()) is the documents folder itself; both folders are made before any test
    // writes into them.
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir().mkpath(document(QString())));
    ASSERT_TRUE(QDir().mkpath(tempPath()));
}

TfrmMain &MainWindowTest::makeWindow(const std::function<void(MainWindowContext &)> &adjust)
{
    // The engine path is one that does not exist; adjust may replace any field of the context
    // before the window is built.
    MainWindowContext context = StandardContext(QStringLiteral("/nonexistent/engine"));
    context.optionsPath = optionsPath();
    context.programFolder = dir_.filePath(QStringLiteral("program"));
    context.tempPath = tempPath();
    // The recorder is owned by the context and then by the window; busy_ only keeps a raw pointer
    // to it.
    auto recorder = std::make_unique<BusyWindowRecorder>(messages_);
    busy_ = recorder.get();
    context.busyWindow = std::move(recorder);
    if (adjust)
        adjust(context);
    // If adjust put another busy control in place, busy_ is cleared so it never points at a
    // recorder the window does not use.
    if (context.busyWindow.get() != busy_)
        busy_ = nullptr;  // replaced by the test
    // Assigning to window_ destroys any earlier window, so a second makeWindow in one test
    // replaces the first.
    window_ = std::make_unique<TfrmMain>(std::move(context));
    return *window_;
}

QString MainWindowTest::document(const QString &name) const
{
    return dir_.filePath(QStringLiteral("documents/") + name);
}

QString MainWindowTest::writePlain(const QString &name, const std::string &title)
{
    const QString path = document(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An empty title means the file name is used, e.g. writePlain("a.pdf") makes a PDF titled
    // "a.pdf".
    testsupport::write_file(path.toStdString(), titled_pdf(title.empty() ? name.toStdString() : title));
    return path;
}

QString MainWindowTest::writeEncrypted(const QString &name, const std::string &user, const std::string &owner,
                                       const std::string &title, bool aes256)
{
    // The plain copy gets a ".plain" suffix so it does not clash with the target, while its title
    // falls back to name without that suffix.
    const QString plain = writePlain(name + QStringLiteral(".plain"), title.empty() ? name.toStdString() : title);
    const QString path = document(name);
    // EXPECT rather than ASSERT: a failed encryption is reported, but the path is still returned;
    // aes256 picks a 256-bit key, otherwise 128 bits.
    EXPECT_TRUE(testsupport::qpdf_encrypt(plain.toStdString(), path.toStdString(), user, owner, aes256 ? 256 : 128,
                                          false))
        << "qpdf could not encrypt " << name.toStdString();
    // The plain copy is removed so the documents folder holds only the encrypted file.
    QFile::remove(plain);
    return path;
}

ShownRow MainWindowTest::row(int index) const
{
    const DocumentListModel &list = *window_->lvItems;
    const DocumentListModel::SubItems &items = list.subItems(index);
    return {list.caption(index), list.image(index), items.fileName, items.folder, items.size, items.pages};
}

TPDFState &MainWindowTest::state(int index) const
{
    TPDFState *record = window_->lvItems->state(index);
    // A missing record becomes std::out_of_range instead of a null reference in the test.
    if (!record)
        throw std::out_of_range("no such row");
    return *record;
}

int MainWindowTest::rowCount() const
{
    return window_->lvItems->rowCount();
}

void MainWindowTest::selectRow(int index) const
{
    // A negative index clears the selection, e.g. selectRow(-1) leaves no row selected.
    if (index < 0)
        window_->lv->selectionModel()->clearSelection();
    else
        window_->lv->selectRow(index);
}

ScriptedDialogs::Script MainWindowTest::typePassword(const QString &password)
{
    return [this, password](QDialog &dialog) {
        auto &prompt = dynamic_cast<TfrmPassword &>(dialog);
        // The shown path is recorded before answering, so promptedFiles_ keeps the order of the
        // prompts whatever they were answered.
        promptedFiles_.push_back(prompt.EFile->text());
        prompt.EPwd->setText(password);
        return int(QDialog::Accepted);
    };
}

ScriptedDialogs::Script MainWindowTest::cancelPassword()
{
    return [this](QDialog &dialog) {
        promptedFiles_.push_back(dynamic_cast<TfrmPassword &>(dialog).EFile->text());
        return int(QDialog::Rejected);
    };
}

ScriptedDialogs::Script MainWindowTest::chooseOptions(bool allPages, const QString &range, bool tables)
{
    return [allPages, range, tables](QDialog &dialog) {
        auto &options = dynamic_cast<TfrmParams &>(dialog);
        (allPages ? options.EAll : options.EPages)->click();
        // A null range leaves the edit's text as it was, while an empty but non-null one clears
        // it.
        if (!range.isNull())
            options.ERange->setText(range);
        options.EGraphics->setChecked(tables);
        return int(QDialog::Accepted);
    };
}

ScriptedDialogs::Script MainWindowTest::cancelOptions()
{
    return [](QDialog &dialog) {
        auto &options = dynamic_cast<TfrmParams &>(dialog);
        // Every control is changed before rejecting, so a test can show that a cancelled dialog's
        // values are not taken.
        options.EPages->click();
        options.ERange->setText(QStringLiteral("7"));
        options.EGraphics->setChecked(false);
        return int(QDialog::Rejected);
    };
}

ScriptedDialogs::Script MainWindowTest::pickFile(const QString &path)
{
    return [path](QDialog &dialog) {
        auto &files = dynamic_cast<QFileDialog &>(dialog);
        files.selectFile(path);
        // Open, through the dialog's own handling of it.
        static_cast<QDialog &>(files).accept();
        return files.result();
    };
}

void MainWindowTest::expectControlsEnabled(bool enabled)
{
    TfrmMain &w = *window_;
    // Each failure names the control by its object name, so a mismatch says which control it was.
    for (QWidget *control : std::initializer_list<QWidget *>{w.btnAdd, w.btnDecrypt, w.btnExit, w.grbWhere,
                                                              w.ListViewMenu, w.imgHelp, w.labHelp})
        EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
    for (QAction *item : {w.Help1, w.About1})
        EXPECT_EQ(item->isEnabled(), enabled) << item->objectName().toStdString();
    if (enabled)
        return;
    // The grey "Help" looks disabled too.
    const QPalette &help = w.labHelp->palette();
    EXPECT_NE(help.color(QPalette::Disabled, QPalette::WindowText), help.color(QPalette::Active, QPalette::WindowText));
    // Counts the dialogs before trying the help label and About, so any dialog opened while busy
    // shows up as a change in the count.
    const size_t dialogsBefore = dialogs_.shown.size();
    w.labHelpClick(w.labHelp);
    EXPECT_FALSE(w.pmHelp->isVisible());
    // About is tried both through its action and by calling its slot directly, so neither path may
    // open a box while busy.
    w.About1->trigger();
    w.About1Click();
    // gtest evaluates the streamed message only on failure, and a failure means a dialog was
    // added, so back() is never called on an empty list.
    EXPECT_EQ(dialogs_.shown.size(), dialogsBefore) << "a dialog opened: " << dialogs_.shown.back().toStdString();
}

std::vector<QString> MainWindowTest::boxTexts() const
{
    std::vector<QString> texts;
    for (const ShownMessage &shown : messages_.shown)
        if (shown.kind)
            texts.push_back(shown.text);
    return texts;
}

QStringList MainWindowTest::tempFolderEntries() const
{
    QStringList entries;
    // Hidden and system entries are included and sub-folders are walked, so nothing the window
    // leaves behind is missed.
    QDirIterator it(window_->TempFolder().path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString lock = window_->TempFolder().path() + QStringLiteral("/lock");
    while (it.hasNext()) {
        const QString entry = it.next();
        // The lock at the folder's top is skipped because the window holds it for as long as it is
        // open.
        if (entry != lock)
            entries << entry;
    }
    return entries;
}

}  // namespace frontendtest
