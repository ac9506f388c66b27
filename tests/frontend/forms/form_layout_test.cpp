// Every control of the three dialogs and of the output group: its name,
// kind, text and place, and each window's caption and fixed size.
#include "form_style.h"
#include "form_test_support.h"
#include "frm_About.h"
#include "frm_Params.h"
#include "frm_Password.h"
#include "output_setting_group.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace {

// Checks the three dialogs and the output-setting group against fixed tables of their controls and
// windows. makeForm builds a new widget for each Form value, and each parameterised case builds
// its own, so no state passes from one case to the next. FormControlTest hands every table row,
// with its form, to expectControl, while FormWindowTest checks each window's caption, fixed size
// and font. The placement tests show real dialogs over a shown owner and call CentredPlace
// directly on made-up screen areas. A last test checks that the pictures and the open button's
// icon are loaded.
enum class Form { Params, Password, About, OutputGroup };

std::unique_ptr<QWidget> makeForm(Form form)
{
    switch (form) {
    case Form::Params: return std::make_unique<TfrmParams>();
    case Form::Password: return std::make_unique<TfrmPassword>();
    case Form::About: return std::make_unique<TfrmAbout>();
    case Form::OutputGroup:
        // The settings path names no existing file, so the group is built without reading any
        // saved settings file.
        return std::make_unique<OutputSettingGroup>(QStringLiteral("/nonexistent/Tabulark.ini"));
    }
    // Every enumerator returns inside the switch; this return is only reached by a value outside
    // Form.
    return nullptr;
}

struct FormControl {
    Form form;
    // The row's expected name, class, text and geometry, in the order of the table's columns.
    ControlCase control;
};

void PrintTo(const FormControl &c, std::ostream *os)
{
    // Only the control's case is printed, so the form shows in the output only through the suite's
    // instantiation name.
    PrintTo(c.control, os);
}

class FormControlTest : public ::testing::TestWithParam<FormControl> {};

TEST_P(FormControlTest, HasItsNameKindTextAndPlace)
{
    const FormControl &c = GetParam();
    const std::unique_ptr<QWidget> form = makeForm(c.form);
    expectControl(*form, c.control);
}

// One-letter aliases keep each table row on one line; the suite name separates forms that share a
// control name, such as Label2 and Button1.
constexpr Form P = Form::Params, W = Form::Password, A = Form::About, G = Form::OutputGroup;
// H stands in the width or height column wherever the table gives FromHint instead of a fixed
// number.
constexpr int H = FromHint;

INSTANTIATE_TEST_SUITE_P(
    Params, FormControlTest,
    ::testing::Values(
        FormControl{P, {"GroupBox2", "QGroupBox", "Page Range", 9, 10, 405, 72}},
        FormControl{P, {"EAll", "QRadioButton", "&All", 20, 22, H, H}},
        FormControl{P, {"EPages", "QRadioButton", "&Pages :", 20, 42, H, H}},
        FormControl{P, {"ERange", "QLineEdit", "1-2", 78, 41, 80, 21}},
        FormControl{P, {"Label2", "QLabel",
                        "Enter page numbers or pages ranges separated by commas. For example: 1,3,5,7-10",
                        166, 29, 230, 39}},
        FormControl{P, {"GroupBox3", "QGroupBox", "Extras", 9, 89, 405, 72}},
        FormControl{P, {"EGraphics", "QCheckBox", "Recognize graphical tables", 16, 31, H, H}},
        FormControl{P, {"btnDefault", "QPushButton", "Default", 12, 172, 75, 25}},
        FormControl{P, {"Button1", "QPushButton", "OK", 244, 172, 75, 25}},
        FormControl{P, {"Button2", "QPushButton", "Cancel", 336, 172, 75, 25}}));

INSTANTIATE_TEST_SUITE_P(
    Password, FormControlTest,
    ::testing::Values(FormControl{W, {"Image1", "QLabel", "", 8, 14, 16, 16}},
                      FormControl{W, {"Label1", "QLabel", "PDF File :", 28, 16, H, H}},
                      FormControl{W, {"EFile", "QLineEdit", "", 17, 36, 259, 21}},
                      FormControl{W, {"Image2", "QLabel", "", 8, 69, 16, 16}},
                      FormControl{W, {"Label2", "QLabel", "User or Owner Password :", 28, 71, H, H}},
                      FormControl{W, {"EPwd", "QLineEdit", "", 17, 87, 259, 21}},
                      FormControl{W, {"Button1", "QPushButton", "OK", 60, 122, 75, 25}},
                      FormControl{W, {"Button2", "QPushButton", "Cancel", 160, 122, 75, 25}}));

INSTANTIATE_TEST_SUITE_P(
    About, FormControlTest,
    ::testing::Values(FormControl{A, {"Panel1", "QFrame", "", 0, 0, 236, 68}},
                      FormControl{A, {"labTitle", "QLabel", "Quorvin PDF to Excel", 11, 114, 214, 21}},
                      FormControl{A, {"labVer", "QLabel", "Ver 3.20", 11, 138, 214, 18}},
                      FormControl{A, {"Image1", "QLabel", "", 90, 217, 16, 16}},
                      FormControl{A, {"Label2", "QLabel", "Home", 112, 218, H, H}},
                      FormControl{A, {"Image2", "QLabel", "", 90, 237, 16, 16}},
                      FormControl{A, {"Label3", "QLabel", "Feedback", 112, 238, H, H}},
                      FormControl{A, {"Panel2", "QWidget", "", 0, 268, 236, 46}},
                      FormControl{A, {"Button1", "QPushButton", "&OK", 80, 12, 75, 25}}));

INSTANTIATE_TEST_SUITE_P(
    OutputGroup, FormControlTest,
    ::testing::Values(FormControl{G, {"rbtOutputSamePath", "QRadioButton",
                                      "&Save to the same folder as source pdf file", 19, 21, H, H}},
                      FormControl{G, {"rbtOutputCustomize", "QRadioButton", "Customize", 19, 42, H, H}},
                      FormControl{G, {"edtOutPath", "QLineEdit", "", 97, 40, 393, 21}},
                      FormControl{G, {"btnOutPath", "QPushButton", "...", 491, 39, 23, 23}},
                      FormControl{G, {"btnOpen", "QPushButton", "Open", 519, 39, 62, 23}}));

struct WindowCase {
    Form form;
    const char *title;
    int width, height;
};

void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.title;
}

class FormWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FormWindowTest, HasItsCaptionAndFixedSize)
{
    const WindowCase &c = GetParam();
    const std::unique_ptr<QWidget> form = makeForm(c.form);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
    // Equal minimum and maximum sizes are what make the window fixed: the user cannot resize it in
    // either direction.
    EXPECT_EQ(form->minimumSize(), QSize(c.width, c.height));
    EXPECT_EQ(form->maximumSize(), QSize(c.width, c.height));
    // The output group is a child area, not a dialog, so its caption is empty and its font is not
    // checked.
    if (c.form != Form::OutputGroup) {
        EXPECT_EQ(form->font().pixelSize(), 11);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FormWindowTest,
                         ::testing::Values(WindowCase{P, "Conversion Options", 424, 207},
                                           WindowCase{W, "Quorvin PDF to Excel", 291, 160},
                                           WindowCase{A, "About", 236, 314},
                                           WindowCase{G, "", 604, 73}));

TEST(FormPlacement, OptionsAndPasswordCentreOnTheScreenAboutOnItsOwner)
{
    // The window frame is not known before the window is shown: a few
    // pixels off centre are allowed.
    constexpr int Slack = 8;
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    QWidget owner;
    // The owner is placed near the top-left corner so that its centre lies away from the screen's
    // centre.
    owner.setGeometry(10, 10, 617, 425);
    owner.show();
    const QPoint ownerCentre = owner.frameGeometry().center();
    // With a slack of 8, the owner must be more than 80 pixels from the screen centre; otherwise
    // centring on the owner and centring on the screen could not be told apart.
    ASSERT_GT((ownerCentre - screen).manhattanLength(), 10 * Slack);

    TfrmParams params(&owner);
    TfrmPassword password(&owner);
    TfrmAbout about(&owner);
    // Each dialog places itself when shown, so all three are shown before any frame is measured.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&params, &password, &about})
        dialog->show();
    EXPECT_LE((params.frameGeometry().center() - screen).manhattanLength(), Slack);
    EXPECT_LE((password.frameGeometry().center() - screen).manhattanLength(), Slack);
    // About is the only dialog that follows its owner; the options and password dialogs ignore the
    // owner and centre on the screen.
    EXPECT_LE((about.frameGeometry().center() - ownerCentre).manhattanLength(), Slack);
}

// A window centred on a screen too small for it starts at the screen's
// available corner in that direction, never before it.
TEST(FormPlacement, LargerThanTheAreaStartsAtItsCorner)
{
    // The 24-pixel panel moves the area's top to 24 and leaves 300 - 24 = 276 pixels of height.
    const QRect area(0, 24, 400, 276);  // 800 x 600 at scale 2, a 24-pixel panel on top
    const struct {
        QSize size;
        QPoint place;
    } cases[] = {
        {QSize(200, 100), QPoint(100, 112)},  // fits: centred in the area
        {QSize(617, 425), QPoint(0, 24)},     // the main window
        {QSize(424, 207), QPoint(0, 58)},     // the options dialog: too wide only
        {QSize(300, 400), QPoint(50, 24)},    // too high only
        {QSize(400, 276), QPoint(0, 24)},     // exactly the area
    };
    for (const auto &c : cases)
        EXPECT_EQ(CentredPlace(area, c.size), c.place) << c.size.width() << "x" << c.size.height();
    // A negative origin is kept: x clamps to -800, the screen's own left edge, and y = -50 + (600
    // - 300) / 2 = 100.
    EXPECT_EQ(CentredPlace(QRect(-800, -50, 800, 600), QSize(1000, 300)), QPoint(-800, 100)) << "a screen left of the primary";
}

TEST(FormPictures, EveryPictureIsThere)
{
    const TfrmPassword password;
    const TfrmAbout about;
    // Each of the four small images must have loaded at exactly 16 by 16; a missing resource would
    // give an empty pixmap of size 0 by 0.
    for (const QLabel *picture : {password.Image1, password.Image2, about.Image1, about.Image2})
        EXPECT_EQ(picture->pixmap().size(), QSize(16, 16)) << picture->objectName().toStdString();
    // Image3 is only required to exist, so its size is not pinned by this test.
    EXPECT_FALSE(about.Image3->pixmap().isNull());
    const OutputSettingGroup group(QStringLiteral("/nonexistent/Tabulark.ini"));
    // The open button's picture is an icon, not a label's pixmap, so it is checked through the
    // button.
    EXPECT_FALSE(group.btnOpen->icon().isNull());
}

}  // namespace
