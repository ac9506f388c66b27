// The options dialog: its defaults, the Default button, the read-only page
// range while "All" is checked, the buttons' answers and the tab order.
#include "form_test_support.h"
#include "frm_Params.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Checks the three signs of a locked range together: read-only, the button-face look, and not the
// window colour. A range that is read-only but still looks editable fails here.
void expectRangeLocked(const TfrmParams &dialog, bool locked)
{
    EXPECT_EQ(dialog.ERange->isReadOnly(), locked);
    EXPECT_EQ(showsButtonFace(*dialog.ERange), locked);
    EXPECT_EQ(showsWindowColour(*dialog.ERange), !locked);
}

TEST(Params, OpensOnAllPagesWithTablesAndALockedRange)
{
    // The dialog is never shown, so these are the constructor's own defaults, including the
    // starting range text "1-2".
    const TfrmParams dialog;
    EXPECT_TRUE(dialog.EAll->isChecked());
    EXPECT_FALSE(dialog.EPages->isChecked());
    EXPECT_TRUE(dialog.EGraphics->isChecked());
    EXPECT_EQ(dialog.ERange->text(), QStringLiteral("1-2"));
    expectRangeLocked(dialog, true);
    EXPECT_TRUE(dialog.Button1->isDefault());
    EXPECT_FALSE(dialog.Button2->isDefault());
    EXPECT_FALSE(dialog.btnDefault->isDefault());
}

TEST(Params, PagesWithoutTypingGivesOneToTwo)
{
    TfrmParams dialog;
    // click() rather than setChecked(), so the dialog's own toggle handling runs and unlocks the
    // range; clicking All afterwards must lock it again.
    dialog.EPages->click();
    EXPECT_TRUE(dialog.EPages->isChecked());
    EXPECT_FALSE(dialog.EAll->isChecked());
    EXPECT_EQ(dialog.ERange->text(), QStringLiteral("1-2"));
    expectRangeLocked(dialog, false);
    dialog.EAll->click();
    expectRangeLocked(dialog, true);
}

TEST(Params, TypedRangeIsKept)
{
    TfrmParams dialog;
    dialog.EPages->click();
    dialog.ERange->clear();
    // keyClicks types one character at a time, so the text goes through the edit's input handling
    // as a user's typing would.
    QTest::keyClicks(dialog.ERange, QStringLiteral("3,5-7"));
    EXPECT_EQ(dialog.ERange->text(), QStringLiteral("3,5-7"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(Params, DefaultReturnsToAllPagesAndTables)
{
    TfrmParams dialog;
    dialog.EPages->click();
    dialog.EGraphics->click();
    // ASSERT rather than EXPECT: if the click had not cleared the tables box, the later check that
    // Default restores it would prove nothing.
    ASSERT_FALSE(dialog.EGraphics->isChecked());
    dialog.btnDefault->click();
    EXPECT_TRUE(dialog.EAll->isChecked());
    EXPECT_TRUE(dialog.EGraphics->isChecked());
    expectRangeLocked(dialog, true);
    // Default resets the controls without accepting the dialog.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(Params, OkAcceptsAndCancelRejects)
{
    TfrmParams ok;
    ok.Button1->click();
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    TfrmParams cancel;
    cancel.Button2->click();
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
}

TEST(Params, EnterPressesOk)
{
    TfrmParams dialog;
    // Keys go to focusWidget(), which is null until the dialog is active, so showActive must
    // succeed first.
    ASSERT_TRUE(showActive(dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(Params, TabGoesOkCancelDefaultThenTheRangeGroupThenExtras)
{
    TfrmParams dialog;
    ASSERT_TRUE(showActive(dialog));
    // Focus starts on OK, and six Tabs visit every stop once and wrap back to OK; Pages is not
    // listed because the radio pair is a single stop.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Button1);
    const std::vector<QWidget *> expected = {dialog.Button2, dialog.btnDefault, dialog.EAll,
                                             dialog.ERange,  dialog.EGraphics,  dialog.Button1};
    EXPECT_EQ(focusAfterTabs(6), expected);
}

// The two radio buttons are one stop, whichever is checked; the arrow keys
// move between them.
TEST(Params, TabEntersTheRangeGroupOnceWithPagesChecked)
{
    TfrmParams dialog;
    dialog.EPages->click();
    ASSERT_TRUE(showActive(dialog));
    // Focus is put on Default so the next Tab enters the radio group; the expected stop is EAll
    // even though Pages is the checked one.
    dialog.btnDefault->setFocus();
    const std::vector<QWidget *> expected = {dialog.EAll, dialog.ERange};
    EXPECT_EQ(focusAfterTabs(2), expected);
}

}  // namespace
