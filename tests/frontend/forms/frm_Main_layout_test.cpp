// The main window as it is built: every control's name, kind, text and place,
// the buttons' hints, the list's columns and behaviour, the menus and their
// tags, the pictures, and the window's caption, size and fonts.
#include "main_window_fixture.h"

#include "form_test_support.h"

#include "document_list.h"
#include "main_pictures.h"
#include "output_setting_group.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <ostream>

namespace frontendtest {
namespace {

using LayoutTest = MainWindowTest;

// Each ControlCase in the instantiation below runs the test once under its own name from
// NamedCase, on a window built fresh for that case.
class MainControls : public LayoutTest, public ::testing::WithParamInterface<ControlCase> {};

// expectControl does all the checking: it finds the control by name and compares its class, text,
// place, size, parent and tooltip with the case.
TEST_P(MainControls, HaveTheirNameKindTextPlaceAndHint)
{
    makeWindow();
    expectControl(*window_, GetParam());
}

// The table uses H for labHelp's width and height, which are given as FromHint rather than as
// numbers.
constexpr int H = FromHint;

// The bands from the top: banner 68, list 209, spacer 5, bar 10, output 85,
// buttons 48. Every case names the parent and the hint, "" for no tooltip.
INSTANTIATE_TEST_SUITE_P(
    Window, MainControls,
    ::testing::Values(ControlCase{"Panel1", "QFrame", "", 0, 0, 617, 68, "frmMain", ""},
                      ControlCase{"Image1", "QLabel", "", 2, 2, 232, 64, "Panel1", ""},
                      ControlCase{"imgHelp", "QLabel", "", 560, 10, 16, 16, "Panel1", ""},
                      ControlCase{"labHelp", "QLabel", "Help", 580, 11, H, H, "Panel1", ""},
                      ControlCase{"lv", "QTableView", "", 0, 68, 617, 209, "frmMain", ""},
                      ControlCase{"Panel4", "QFrame", "", 0, 277, 617, 5, "frmMain", ""},
                      ControlCase{"pb", "QProgressBar", "", 0, 282, 617, 10, "frmMain", ""},
                      ControlCase{"Panel2", "QFrame", "", 0, 292, 617, 85, "frmMain", ""},
                      ControlCase{"grbWhere", "OutputSettingGroup", "Output &Setting", 7, 5, 604, 73, "Panel2",
                                  ""},
                      ControlCase{"Panel5", "QFrame", "", 0, 377, 617, 48, "frmMain", ""},
                      ControlCase{"btnAdd", "QPushButton", "&Add Files ...", 17, 5, 112, 30, "Panel5",
                                  "Add PDF files ..."},
                      ControlCase{"btnDecrypt", "QPushButton", "&Convert", 152, 5, 112, 30, "Panel5",
                                  "Start Convert ..."},
                      ControlCase{"btnExit", "QPushButton", "E&xit", 490, 5, 112, 30, "Panel5", "Exit"}),
    NamedCase());

// Covers the window as a whole: caption, fixed size, title-bar buttons, fonts, colours, hand
// cursors on the help opener and centring on the screen.
TEST_F(LayoutTest, WindowHasItsCaptionFixedSizeAndFonts)
{
    makeWindow();
    EXPECT_EQ(window_->windowTitle(), "Quorvin PDF to Excel Converter");
    // 425 is the sum of the bands listed above the table: 68 + 209 + 5 + 10 + 85 + 48. 617 is the
    // width of every full-width band. Equal minimum and maximum sizes fix the size.
    EXPECT_EQ(window_->minimumSize(), QSize(617, 425));
    EXPECT_EQ(window_->maximumSize(), QSize(617, 425));
    const Qt::WindowFlags flags = window_->windowFlags();
    // Minimise and system menu are present and maximise is absent, which matches a window that
    // cannot grow.
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // pixelSize() returns -1 for a font set in points, so these checks also require that the fonts
    // be set in pixels.
    EXPECT_EQ(window_->font().pixelSize(), 11);
    EXPECT_EQ(window_->Panel1->font().pixelSize(), 12);
    EXPECT_TRUE(window_->Panel1->font().bold());
    // The button's name goes with any failure, so the report shows which of the three buttons is
    // wrong.
    for (QPushButton *button : {window_->btnAdd, window_->btnDecrypt, window_->btnExit})
        EXPECT_EQ(button->font().pixelSize(), 13) << button->objectName().toStdString();
    EXPECT_EQ(window_->Panel1->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window_->labHelp->palette().color(QPalette::WindowText), QColor(Qt::gray));
    EXPECT_EQ(window_->labHelp->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window_->imgHelp->cursor().shape(), Qt::PointingHandCursor);

    // The frame geometry and the window's final place are only known once it is shown.
    window_->show();
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    // A Manhattan distance of up to 8 px between the frame centre and the primary screen centre is
    // accepted. This leaves room for rounding and for frame sizes that differ between window
    // managers.
    EXPECT_LE((window_->frameGeometry().center() - screen).manhattanLength(), 8);
}

TEST_F(LayoutTest, ListHasItsColumnsAndBehaviour)
{
    makeWindow();
    const QTableView &lv = *window_->lv;
    const QHeaderView &header = *lv.horizontalHeader();
    // Titles, widths and alignments are parallel arrays indexed by column number.
    const char *const titles[] = {"Status", "PDF File", "Source Folder", "Size", "Pages"};
    const int widths[] = {70, 150, 210, 75, 75};
    const int alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                              Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter};
    // An ASSERT is used so that a model with a different column count stops the test rather than
    // letting the loop read past the arrays or skip extra columns.
    ASSERT_EQ(lv.model()->columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(lv.model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        EXPECT_EQ(header.sectionSize(column), widths[column]) << titles[column];
        // Alignment is read from the model's header data as an int. Qt::AlignCenter includes
        // vertical centring, so Size and Pages are centred both ways while the first three columns
        // are left-aligned.
        EXPECT_EQ(lv.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), alignments[column]);
    }
    EXPECT_EQ(lv.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(lv.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(lv.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(lv.showGrid());
    EXPECT_FALSE(lv.verticalHeader()->isVisible());
    EXPECT_EQ(lv.contextMenuPolicy(), Qt::CustomContextMenu);
    // The inactive highlight must equal the active one, so a selected row keeps its colour when
    // the window loses focus.
    EXPECT_EQ(lv.palette().color(QPalette::Inactive, QPalette::Highlight),
              lv.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_TRUE(lv.acceptDrops());
}

// One menu entry as a plain value. A separator is the default-built item: empty name and text, tag
// 0.
struct MenuItem {
    QString name;  // empty: a separator
    QString text;
    int tag;
};

// Turns a menu's actions into items in menu order, so a whole menu can be compared with one
// expected vector. The tag is data().toInt(), which is 0 both for an action whose data is 0 and
// for one with no data.
std::vector<MenuItem> itemsOf(const QMenu &menu)
{
    std::vector<MenuItem> items;
    for (const QAction *action : menu.actions())
        items.push_back(action->isSeparator() ? MenuItem{}
                                              : MenuItem{action->objectName(), action->text(), action->data().toInt()});
    return items;
}

// EXPECT_EQ on vectors of MenuItem needs this equality. It compares name, text and tag.
bool operator==(const MenuItem &a, const MenuItem &b)
{
    return a.name == b.name && a.text == b.text && a.tag == b.tag;
}

// gtest calls PrintTo on a failure to show each item as its name, quoted text and tag instead of
// raw bytes.
void PrintTo(const MenuItem &item, std::ostream *os)
{
    *os << item.name.toStdString() << " \"" << item.text.toStdString() << "\" tag " << item.tag;
}

TEST_F(LayoutTest, MenusHoldTheirItemsAndTags)
{
    makeWindow();
    EXPECT_EQ(window_->ListViewMenu->objectName(), "ListViewMenu");
    // The list's menu has five items around one separator, tagged 0 to 4 in order. The help menu
    // below tags both of its items 0.
    EXPECT_EQ(itemsOf(*window_->ListViewMenu), (std::vector<MenuItem>{{"AddFiles1", "Add Files", 0},
                                                                        {"Remove1", "Remove", 1},
                                                                        {"Clear1", "Clear all", 2},
                                                                        {},
                                                                        {"Viewsourcefile1", "View source .PDF file", 3},
                                                                        {"Viewtargetfile1", "View target .XLS file", 4}}));
    EXPECT_EQ(window_->pmHelp->objectName(), "pmHelp");
    EXPECT_EQ(itemsOf(*window_->pmHelp),
              (std::vector<MenuItem>{{"Help1", "Help", 0}, {}, {"About1", "About", 0}}));
}

TEST_F(LayoutTest, PicturesAreThere)
{
    makeWindow();
    // The banner only needs some picture, but the help icon must be exactly 16 by 16.
    EXPECT_FALSE(window_->Image1->pixmap().isNull());
    EXPECT_EQ(window_->imgHelp->pixmap().size(), QSize(16, 16));

    // Each status icon is drawn at 16 by 16 and compared with every one drawn before it. Three
    // icons make three comparisons in all, so all three must differ from each other.
    const std::array<QIcon, 3> images = StatusImages();
    std::vector<QImage> drawn;
    for (const QIcon &image : images) {
        const QImage picture = image.pixmap(16, 16).toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16));
        for (const QImage &other : drawn)
            EXPECT_NE(picture, other);
        drawn.push_back(picture);
    }
}

TEST_F(LayoutTest, ProgressBarStartsEmptyWithoutText)
{
    makeWindow();
    EXPECT_FALSE(window_->pb->isTextVisible());
    EXPECT_EQ(window_->pb->value(), window_->pb->minimum());
    // A range of 0 to 0 would make the bar animate as busy, so minimum must be below maximum while
    // the value sits at the minimum.
    EXPECT_LT(window_->pb->minimum(), window_->pb->maximum()) << "a range of 0 to 0 is a busy animation";
}

// Tab leaves the list, rows and all, for the next control as the window
// reads, goes round the window and comes back into the list; Shift+Tab goes
// the other way. The arrow keys still move between the rows.
TEST_F(LayoutTest, TabLeavesTheListAndComesRoundToIt)
{
    // The whole scenario runs once per output mode. Each pass builds its own window, and the reset
    // at the end of the pass destroys it before the next makeWindow.
    for (const bool samePath : {false, true}) {
        SCOPED_TRACE(samePath ? "same folder" : "chosen folder");
        makeWindow();
        // Two rows are added so that the Down arrow has a row to move to.
        ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("a.pdf"))));
        ASSERT_TRUE(window_->AddPdf(writePlain(QStringLiteral("b.pdf"))));
        const OutputSettingGroup &group = *window_->grbWhere;
        (samePath ? group.rbtOutputSamePath : group.rbtOutputCustomize)->click();
        // Key clicks only move focus in an active, shown window, so the test stops here if the
        // window cannot be activated.
        ASSERT_TRUE(showActive(*window_));
        window_->lv->setFocus();
        selectRow(0);
        QTest::keyClick(window_->lv, Qt::Key_Down);
        // This confirms that arrow keys still move between rows before Tab is tried, so Tab
        // leaving the list is not caused by the list ignoring keys.
        EXPECT_EQ(window_->lv->currentIndex().row(), 1);

        // The two modes are one stop, entered at the first; the disabled
        // folder edit and "..." are passed over in the same folder mode.
        std::vector<QWidget *> expected{group.rbtOutputSamePath};
        // Only the chosen folder mode enables the folder edit and its "..." button, so only that
        // mode adds two stops.
        if (!samePath)
            expected.insert(expected.end(), {group.edtOutPath, group.btnOutPath});
        expected.insert(expected.end(), {group.btnOpen, window_->btnAdd, window_->btnDecrypt, window_->btnExit, window_->lv});
        // The tabs go round the whole window and end back on the list. That is six stops in same
        // folder mode and eight in chosen folder mode.
        EXPECT_EQ(focusAfterTabs(static_cast<int>(expected.size())), expected);

        // Shift+Tab from the list lands on Exit, the stop just before the list in the cycle, and
        // Tab from Exit goes back into the list.
        QTest::keyClick(window_->lv, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), window_->btnExit);
        QTest::keyClick(window_->btnExit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window_->lv);
        window_.reset();
    }
}

}  // namespace
}  // namespace frontendtest
