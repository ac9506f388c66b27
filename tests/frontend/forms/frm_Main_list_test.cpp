// The main window's start-up and shut-down, the list's menu (enabling,
// Remove, Clear all, View), the help menu and the private temporary folder's
// life.
#include "main_window_fixture.h"

#include "document_list.h"
#include "main_pictures.h"
#include "options_file.h"
#include "output_setting_group.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <optional>
#include <ostream>

namespace frontendtest {
namespace {

// This is the caption every confirmation box is expected to carry, the same text as the window
// title.
const QString mainCaption = QStringLiteral("Quorvin PDF to Excel Converter");

using StartTest = MainWindowTest;

// The options file is written before the window exists, so the window can only get these values by
// reading the file at start-up.
TEST_F(StartTest, LoadsTheSettings)
{
    OptionsFile(optionsPath()).write(true, dir_.filePath(QStringLiteral("out")));
    makeWindow();
    EXPECT_TRUE(window_->grbWhere->rbtOutputSamePath->isChecked());
    EXPECT_EQ(window_->grbWhere->edtOutPath->text(), dir_.filePath(QStringLiteral("out")));
    // A normal start shows no message at all.
    EXPECT_TRUE(messages_.shown.empty());
}

// The window still opens; the settings are neither read nor, at the end,
// overwritten.
TEST_F(StartTest, UnusableTemporaryPathIsReported)
{
    OptionsFile(optionsPath()).write(true, dir_.filePath(QStringLiteral("out")));
    // The callback changes the context before the window is built. Here the temporary path names a
    // folder that is never created.
    makeWindow([&](MainWindowContext &context) { context.tempPath = dir_.filePath(QStringLiteral("missing")); });
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "GetTempPath: Invalid temp path");
    // The kind is optional: an error here, and none for the plain questions tested further down.
    EXPECT_EQ(messages_.shown[0].kind, std::optional<TMsgKind>(mkError));
    EXPECT_FALSE(window_->grbWhere->rbtOutputSamePath->isChecked());
    EXPECT_EQ(window_->grbWhere->edtOutPath->text(), QString());
    // Destroying the window is when settings would be saved. The file must still hold exactly what
    // the test wrote before the window was made.
    window_.reset();
    EXPECT_TRUE(OptionsFile(optionsPath()).outputToSamePath());
    EXPECT_EQ(OptionsFile(optionsPath()).recentOutputFolder(QString()), dir_.filePath(QStringLiteral("out")));
}

TEST_F(StartTest, SettingsAreSavedAtTheEnd)
{
    makeWindow();
    window_->grbWhere->rbtOutputSamePath->click();
    window_->grbWhere->edtOutPath->setText(QStringLiteral("typed folder"));
    window_.reset();
    EXPECT_TRUE(OptionsFile(optionsPath()).outputToSamePath());
    // The relative text typed in the edit is saved as an absolute path under the home folder.
    EXPECT_EQ(OptionsFile(optionsPath()).recentOutputFolder(QString()), QDir::homePath() + "/typed folder");
}

// One way of closing, byExitButton or close(), combined with the answer given to the question.
struct CloseCase {
    const char *name;
    bool byExitButton;
    bool answer;
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class CloseQuestion : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// A row is added so there is a list to keep, and one answer is queued for the confirmation. Both
// ways of closing must ask the same question once.
TEST_P(CloseQuestion, ClosesOnlyOnYes)
{
    const CloseCase &c = GetParam();
    makeWindow();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    window_->show();
    messages_.confirmAnswers.push_back(c.answer);
    if (c.byExitButton)
        window_->btnExit->click();
    else
        window_->close();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Are you sure to exit ?");
    EXPECT_EQ(messages_.shown[0].caption, mainCaption);
    // No kind here, unlike the error box, so the question is shown without one.
    EXPECT_EQ(messages_.shown[0].kind, std::nullopt);
    // The window stays visible only when the answer is No. Either way the row is still there, so
    // closing does not clear the list.
    EXPECT_EQ(window_->isVisible(), !c.answer);
    EXPECT_EQ(rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Window, CloseQuestion,
                         ::testing::Values(CloseCase{"CloseYes", false, true}, CloseCase{"CloseNo", false, false},
                                           CloseCase{"ExitYes", true, true}, CloseCase{"ExitNo", true, false}),
                         NamedCase());

// What the menu offers: Remove and View need a selected row, Clear all a row.
struct EnablingCase {
    const char *name;
    int rows;
    int selected;  // -1: none
    bool remove, clear, view;
};

void PrintTo(const EnablingCase &c, std::ostream *os) { *os << c.name; }

class MenuEnabling : public MainWindowTest, public ::testing::WithParamInterface<EnablingCase> {};

// Emitting the list's signal directly opens the menu at (20, 30) without a real right-click. The
// menu is hidden at the end so the popup does not outlive the test.
TEST_P(MenuEnabling, FollowsTheList)
{
    const EnablingCase &c = GetParam();
    makeWindow();
    for (int i = 0; i < c.rows; ++i)
        ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("%1.pdf").arg(i))));
    selectRow(c.selected);
    window_->show();
    emit window_->lv->customContextMenuRequested(QPoint(20, 30));
    ASSERT_TRUE(window_->ListViewMenu->isVisible());
    EXPECT_TRUE(window_->AddFiles1->isEnabled());
    // Add Files is always on. The other items follow the case: Remove and both View items need a
    // selected row, and Clear all needs at least one row.
    EXPECT_EQ(window_->Remove1->isEnabled(), c.remove);
    EXPECT_EQ(window_->Clear1->isEnabled(), c.clear);
    EXPECT_EQ(window_->Viewsourcefile1->isEnabled(), c.view);
    EXPECT_EQ(window_->Viewtargetfile1->isEnabled(), c.view);
    window_->ListViewMenu->hide();
}

INSTANTIATE_TEST_SUITE_P(List, MenuEnabling,
                         ::testing::Values(EnablingCase{"NoRows", 0, -1, false, false, false},
                                           EnablingCase{"RowsWithoutSelection", 2, -1, false, true, false},
                                           EnablingCase{"SelectedRow", 2, 1, true, true, true}),
                         NamedCase());

// left holds the expected file names, in row order, once the action and its question are done.
struct RemoveCase {
    const char *name;
    bool clearAll;
    int selected;
    bool answer;
    std::vector<QString> left;
};

void PrintTo(const RemoveCase &c, std::ostream *os) { *os << c.name; }

class RemoveRows : public MainWindowTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveRows, AfterYesOnly)
{
    const RemoveCase &c = GetParam();
    makeWindow();
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf"})
        ASSERT_TRUE(window_->AddPdf(writePlain(QString::fromLatin1(name))));
    selectRow(c.selected);
    // The queued answer is taken by the confirmation box that the triggered item shows.
    messages_.confirmAnswers.push_back(c.answer);
    (c.clearAll ? window_->Clear1 : window_->Remove1)->trigger();

    // Every case, including the one with no row selected, expects exactly one question. Without a
    // selection, even a Yes removes nothing.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, c.clearAll ? "Are you sure to Clear all items from the list ?"
                                                  : "Are you sure to Remove this item from the list ?");
    EXPECT_EQ(messages_.shown[0].caption, mainCaption);
    std::vector<QString> left;
    for (int i = 0; i < rowCount(); ++i) {
        left.push_back(row(i).fileName);
        // The displayed name must match the file name of the row's own record, so the list and the
        // records stay in step after a removal.
        EXPECT_EQ(QFileInfo(state(i).SourcePath).fileName(), row(i).fileName) << "a record went to another row";
    }
    EXPECT_EQ(left, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    List, RemoveRows,
    ::testing::Values(RemoveCase{"RemoveYes", false, 1, true, {"a.pdf", "c.pdf"}},
                      RemoveCase{"RemoveNo", false, 1, false, {"a.pdf", "b.pdf", "c.pdf"}},
                      RemoveCase{"RemoveWithoutSelection", false, -1, true, {"a.pdf", "b.pdf", "c.pdf"}},
                      RemoveCase{"ClearYes", true, 0, true, {}},
                      RemoveCase{"ClearNo", true, 0, false, {"a.pdf", "b.pdf", "c.pdf"}}),
    NamedCase());

enum class Viewed { Source, Target };

// fileThere and selected set up the row. opens is whether the triggered item must open the viewed
// file's URL.
struct ViewCase {
    const char *name;
    Viewed item;
    const char *status;   // the row's caption
    bool fileThere;       // the file the item would open exists
    bool selected;
    bool opens;
};

void PrintTo(const ViewCase &c, std::ostream *os) { *os << c.name; }

class ViewFile : public MainWindowTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewFile, OpensOnlyAnExistingFileOfTheRightRow)
{
    const ViewCase &c = GetParam();
    makeWindow();
    const QString source = writePlain(QStringLiteral("a.pdf"));
    ASSERT_TRUE(window_->AddPdf(source));
    const QString workbook = document(QStringLiteral("a.xls"));
    // The row is given a workbook path and a status caption directly, without running a
    // conversion.
    state(0).TargetPath = workbook;
    window_->lvItems->setStatus(0, QString::fromLatin1(c.status), ImageHandled);
    const QString viewed = c.item == Viewed::Source ? source : workbook;
    // The workbook is written only when the file should exist. Otherwise the viewed file is
    // removed: for Source this deletes the PDF, and for Target the workbook was never written.
    if (c.fileThere)
        testsupport::write_file(workbook.toStdString(), "workbook");
    else
        QFile::remove(viewed);
    if (c.selected)
        selectRow(0);

    // This records the file-scheme URLs opened while it lives.
    OpenedUrls opened({QStringLiteral("file")});
    (c.item == Viewed::Source ? window_->Viewsourcefile1 : window_->Viewtargetfile1)->trigger();
    if (c.opens) {
        EXPECT_EQ(opened.urls, std::vector<QUrl>{QUrl::fromLocalFile(viewed)});
    } else {
        // front() is only read when the expectation fails, which means the vector is not empty.
        EXPECT_TRUE(opened.urls.empty()) << opened.urls.front().toString().toStdString();
    }
}

// The source opens whatever the row's status is. The target opens only for a Succeed row whose
// workbook exists.
INSTANTIATE_TEST_SUITE_P(
    List, ViewFile,
    ::testing::Values(ViewCase{"SourceOfAReadyRow", Viewed::Source, "Ready", true, true, true},
                      ViewCase{"SourceOfAFailedRow", Viewed::Source, "Failed", true, true, true},
                      ViewCase{"SourceGone", Viewed::Source, "Ready", false, true, false},
                      ViewCase{"SourceWithoutSelection", Viewed::Source, "Ready", true, false, false},
                      ViewCase{"TargetOfASucceededRow", Viewed::Target, "Succeed", true, true, true},
                      ViewCase{"TargetGone", Viewed::Target, "Succeed", false, true, false},
                      ViewCase{"TargetOfAFailedRow", Viewed::Target, "Failed", true, true, false},
                      ViewCase{"TargetOfASkippedRow", Viewed::Target, "Skip", true, true, false}),
    NamedCase());

// A converted row shows the workbook it wrote as its tool tip, as text even
// where the name reads like markup; a row not converted shows none.
TEST_F(MainWindowTest, ConvertedRowShowsItsWorkbookAsItsToolTip)
{
    makeWindow();
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
    ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("b.pdf"))));
    // The name contains tags and a bracketed number, to check that the tip is not read as markup.
    const QString workbook = document(QStringLiteral("<b>a</b> (2).xls"));
    state(0).TargetPath = workbook;
    window_->lvItems->setStatus(0, QStringLiteral("Succeed"), ImageHandled);
    state(1).TargetPath = document(QStringLiteral("b.xls"));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Hides any tip and waits until it has gone. Then it sends a tool-tip help event at the centre
    // of the file cell, in viewport coordinates, and returns the tip as plain text, or an empty
    // string if none appears.
    const auto tipAt = [this](int index) {
        QToolTip::hideText();
        // A tool tip goes after a short delay.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QWidget *viewport = window_->lv->viewport();
        const QPoint at = window_->lv->visualRect(window_->lvItems->index(index, DocumentListModel::FileColumn)).center();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        // The tip is converted from HTML to plain text. A name shown as escaped text comes back
        // whole, but tags read as markup would vanish and the comparison would fail.
        return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
    };
    EXPECT_EQ(tipAt(0), workbook);
    // Row 1 has a target path but its status was never set, so it must show no tip.
    EXPECT_EQ(tipAt(1), QString());
}

using HelpTest = MainWindowTest;

// The first trigger happens before the help file exists and must open nothing. The file is then
// created in the program folder under the test directory, and the second trigger must open it.
TEST_F(HelpTest, OpensTheHelpFileOnlyWhenItIsThere)
{
    makeWindow();
    OpenedUrls opened({QStringLiteral("file")});
    window_->Help1->trigger();
    EXPECT_TRUE(opened.urls.empty());

    const QString help = dir_.filePath(QStringLiteral("program/Tabulark.chm"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(help).absolutePath()));
    testsupport::write_file(help.toStdString(), "help");
    window_->Help1->trigger();
    EXPECT_EQ(opened.urls, std::vector<QUrl>{QUrl::fromLocalFile(help)});
}

TEST_F(HelpTest, IconAndLabelOpenTheHelpMenuBelowThem)
{
    makeWindow();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    for (QLabel *opener : {window_->imgHelp, window_->labHelp}) {
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(window_->pmHelp->isVisible()) << opener->objectName().toStdString();
        // The menu pops up 2 px below the opener's bottom-left corner. For a 16 px high label,
        // that is the point (0, 18) mapped to global coordinates.
        EXPECT_EQ(window_->pmHelp->pos(), opener->mapToGlobal(QPoint(0, opener->height() + 2)));
        window_->pmHelp->hide();
    }
}

TEST_F(HelpTest, AboutShowsTheAboutBox)
{
    makeWindow();
    window_->About1->trigger();
    // dialogs_ records the class name of each dialog shown instead of showing it.
    EXPECT_EQ(dialogs_.shown, std::vector<QString>{"TfrmAbout"});
}

using TempFolderTest = MainWindowTest;

TEST_F(TempFolderTest, WorkingCopiesGoWithTheWindow)
{
    const QString path = writeEncrypted(QStringLiteral("protected.pdf"), "pw", "owner");
    makeWindow();
    // The scripted dialog types the password when the window asks for it while the encrypted file
    // is added.
    dialogs_.scripts.push_back(typePassword(QStringLiteral("pw")));
    ASSERT_TRUE(window_->AddPdf(path));
    const QString copy = state(0).SourcePath;
    const QString folder = window_->TempFolder().path();
    // The '/' is appended so that a sibling folder whose name only begins with the folder's name
    // does not pass.
    ASSERT_TRUE(copy.startsWith(folder + QLatin1Char('/')));
    ASSERT_TRUE(QFileInfo(copy).isFile());
    // The private folder sits directly in the temporary path and its name starts with a fixed
    // prefix followed by a dash.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), tempPath());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-"));

    window_.reset();
    // Destroying the window removes the working copy and its folder, but leaves the user's
    // original PDF in place.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

}  // namespace
}  // namespace frontendtest
