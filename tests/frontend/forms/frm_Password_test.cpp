// The password prompt: OK is refused while the password is empty, the
// password is masked, and Cancel, Escape and the title bar always close.
#include "form_test_support.h"
#include "frm_Password.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(Password, FileIsShownReadOnlyAndThePasswordMasked)
{
    TfrmPassword dialog;
    dialog.EFile->setText(QStringLiteral("/data/<b>report</b> \u00e9.pdf"));
    EXPECT_TRUE(dialog.EFile->isReadOnly());
    EXPECT_TRUE(showsButtonFace(*dialog.EFile));
    EXPECT_FALSE(dialog.EPwd->isReadOnly());
    EXPECT_EQ(dialog.EPwd->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.Button1->isDefault());
}

TEST(Password, OkWithEmptyPasswordStaysOpenWithTheFocusInThePassword)
{
    TfrmPassword dialog;
    ASSERT_TRUE(showActive(dialog));
    // Focus is moved to OK first, so the check below proves the refusal itself sends the focus
    // back to the password.
    dialog.Button1->setFocus();
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.EPwd);
}

TEST(Password, EnterWithEmptyPasswordKeepsAskingUntilOneIsTyped)
{
    TfrmPassword dialog;
    bool stayedOpen = false;
    // All typing happens in the callback while exec() below is running; the first Return, with the
    // password still empty, must leave the dialog open.
    const ModalAnswer answer([&](QWidget *) {
        // The dialog is modal before it is active, and only an active window
        // has a focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.EPwd);
        QTest::keyClick(dialog.EPwd, Qt::Key_Return);
        // Recorded as a flag and checked after exec() returns, so the state between the two
        // Returns is judged in the test body.
        stayedOpen = dialog.isVisible() && QApplication::focusWidget() == dialog.EPwd;
        // The password holds spaces and quotes, so the final text check shows it is kept exactly
        // as typed.
        QTest::keyClicks(dialog.EPwd, QStringLiteral("se cret \"x\""));
        QTest::keyClick(dialog.EPwd, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(answer.acted());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog.EPwd->text(), QStringLiteral("se cret \"x\""));
}

enum class Leave { CancelButton, Escape, TitleBar };

class PasswordLeaveTest : public ::testing::TestWithParam<Leave> {};

TEST_P(PasswordLeaveTest, ClosesWithCancelWhateverThePassword)
{
    // Each way out is tried with an empty and with a typed password, since OK's refusal of an
    // empty password must not hold Cancel back.
    for (const QString &typed : {QString(), QStringLiteral("typed")}) {
        TfrmPassword dialog;
        dialog.EPwd->setText(typed);
        const ModalAnswer answer([&](QWidget *) {
            switch (GetParam()) {
            case Leave::CancelButton: dialog.Button2->click(); break;
            case Leave::Escape: QTest::keyClick(dialog.EPwd, Qt::Key_Escape); break;
            // close() stands for the title-bar button: it goes through the dialog's close
            // handling, as that button does.
            case Leave::TitleBar: dialog.close(); break;
            }
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(answer.acted());
        EXPECT_FALSE(dialog.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PasswordLeaveTest,
                         ::testing::Values(Leave::CancelButton, Leave::Escape, Leave::TitleBar));

TEST(Password, PasswordComesFirstInTheTabOrder)
{
    TfrmPassword dialog;
    ASSERT_TRUE(showActive(dialog));
    // Four Tabs run through OK, Cancel, the read-only file field and back to the password, so the
    // file field is a tab stop even though it is read-only.
    EXPECT_EQ(QApplication::focusWidget(), dialog.EPwd);
    const std::vector<QWidget *> expected = {dialog.Button1, dialog.Button2, dialog.EFile, dialog.EPwd};
    EXPECT_EQ(focusAfterTabs(4), expected);
}

}  // namespace
