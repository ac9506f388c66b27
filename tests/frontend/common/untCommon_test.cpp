// The shared routines: file sizes as text, the real message boxes, the wait
// cursor, the folder browser and the documents folder.
#include "frontend_test_support.h"
#include "scripted_ui.h"
#include "untCommon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

// ---- FormatFileSize -------------------------------------------------------

struct SizeCase {
    // Locale to set as the default before formatting, the size in bytes, and the expected text as
    // UTF-8.
    QLocale::Language language;
    QLocale::Territory territory;
    std::int64_t size;
    const char *text;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << QLocale(c.language, c.territory).name().toStdString() << ' ' << c.size;
}

class FormatFileSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    // Puts the system locale back as the default, so one case's separators cannot leak into the
    // next.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(FormatFileSizeTest, ShowsUnitAndLocaleSeparators)
{
    const SizeCase &c = GetParam();
    QLocale::setDefault(QLocale(c.language, c.territory));
    EXPECT_EQ(FormatFileSize(c.size), QString::fromUtf8(c.text));
}

constexpr auto En = QLocale::English;
constexpr auto Us = QLocale::UnitedStates;
// 9223372036854775807 / 2^30 is 8589934591.999…, which rounds up to 8,589,934,592.00 GB.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
// Negative sizes stay in bytes, so even the lowest int64 is printed in full with no unit change.
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

// The unit is picked from the raw size before rounding. 1048575 is 1023.999 KB, which prints as
// 1,024.00 KB instead of moving up to MB.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, FormatFileSizeTest,
    ::testing::Values(SizeCase{En, Us, 0, "0B"}, SizeCase{En, Us, 512, "512B"},
                      SizeCase{En, Us, 1023, "1023B"}, SizeCase{En, Us, -5, "-5B"},
                      SizeCase{En, Us, Min, "-9223372036854775808B"},
                      SizeCase{En, Us, 1024, "1.00 KB"}, SizeCase{En, Us, 1536, "1.50 KB"},
                      // 1.0048828 and 1.0097656: rounded to two decimals
                      SizeCase{En, Us, 1029, "1.00 KB"}, SizeCase{En, Us, 1034, "1.01 KB"},
                      // exactly 1.125: the half rounds up
                      SizeCase{En, Us, 1152, "1.13 KB"},
                      // 1023.999 KB reads 1,024.00 and stays in KB
                      SizeCase{En, Us, 1048575, "1,024.00 KB"},
                      SizeCase{En, Us, 1048576, "1.00 MB"},
                      SizeCase{En, Us, 1073741823, "1,024.00 MB"},
                      SizeCase{En, Us, 1073741824, "1.00 GB"},
                      SizeCase{En, Us, 1610612736, "1.50 GB"},
                      SizeCase{En, Us, std::int64_t{5000} << 30, "5,000.00 GB"},
                      SizeCase{En, Us, Max, "8,589,934,592.00 GB"},
                      SizeCase{QLocale::German, QLocale::Germany, 1048575, "1.024,00 KB"},
                      SizeCase{QLocale::German, QLocale::Germany, 1536, "1,50 KB"},
                      SizeCase{QLocale::French, QLocale::France, 1610612736, "1,50 GB"}));

// ---- MsgBox and ConfirmBox on the real boxes --------------------------------

enum class Press { Ok, Cancel, Yes, No, Escape, Enter };

// Buttons are clicked directly. Escape and Return go through the box's own key handling, which
// picks its escape or default button.
void press(QMessageBox &box, Press how)
{
    switch (how) {
    case Press::Ok: box.button(QMessageBox::Ok)->click(); break;
    case Press::Cancel: box.button(QMessageBox::Cancel)->click(); break;
    case Press::Yes: box.button(QMessageBox::Yes)->click(); break;
    case Press::No: box.button(QMessageBox::No)->click(); break;
    case Press::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
    case Press::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
    }
}

// What the box showed: caption, text, icon, buttons, default button and text format.
struct Seen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText;
};

// Notes what the open box looks like, then answers it.
ModalAnswer noteAndPress(Seen &seen, Press how)
{
    // seen is captured by reference, so it must outlive the answer. When no default button is set,
    // NoButton is recorded.
    return ModalAnswer([&seen, how](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                box->textFormat()};
        press(*box, how);
    });
}

struct MsgBoxCase {
    // Kept as an int, so that kinds outside the enum (7 and 255) can be cast and tried.
    int kind;
    Press press;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    int result;
};

void PrintTo(const MsgBoxCase &c, std::ostream *os)
{
    *os << "kind " << c.kind << ", press " << int(c.press);
}

class MsgBoxTest : public ::testing::TestWithParam<MsgBoxCase> {};

TEST_P(MsgBoxTest, KindGivesIconButtonsAndAnswer)
{
    const MsgBoxCase &c = GetParam();
    // Markup and Windows line breaks must reach the box as they are.
    const QString text = QStringLiteral("<b>report.pdf</b>\r\n\r\nline two");
    Seen seen;
    const ModalAnswer answer = noteAndPress(seen, c.press);
    const int result = MsgBox(text, static_cast<TMsgKind>(c.kind));
    ASSERT_TRUE(answer.acted());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.buttons);
    // Every kind, the question box included, has Ok as its default button.
    EXPECT_EQ(seen.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(seen.caption, QStringLiteral("Quorvin PDF to Excel"));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.format, Qt::PlainText);
}

const QMessageBox::StandardButtons OkOnly = QMessageBox::Ok;
const QMessageBox::StandardButtons OkCancel = QMessageBox::Ok | QMessageBox::Cancel;

// Escape on a box with only Ok still gives idOk; on a question it gives idCancel. Unknown kinds
// fall back to no icon and Ok only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MsgBoxTest,
    ::testing::Values(MsgBoxCase{mkWarning, Press::Ok, QMessageBox::Warning, OkOnly, idOk},
                      MsgBoxCase{mkError, Press::Ok, QMessageBox::Critical, OkOnly, idOk},
                      MsgBoxCase{mkInformation, Press::Escape, QMessageBox::Information, OkOnly, idOk},
                      MsgBoxCase{mkQuestion, Press::Ok, QMessageBox::Question, OkCancel, idOk},
                      MsgBoxCase{mkQuestion, Press::Enter, QMessageBox::Question, OkCancel, idOk},
                      MsgBoxCase{mkQuestion, Press::Cancel, QMessageBox::Question, OkCancel, idCancel},
                      MsgBoxCase{mkQuestion, Press::Escape, QMessageBox::Question, OkCancel, idCancel},
                      MsgBoxCase{7, Press::Ok, QMessageBox::NoIcon, OkOnly, idOk},
                      MsgBoxCase{255, Press::Escape, QMessageBox::NoIcon, OkOnly, idOk}));

struct ConfirmCase {
    Press press;
    bool result;
};

void PrintTo(const ConfirmCase &c, std::ostream *os)
{
    *os << "press " << int(c.press);
}

class ConfirmBoxTest : public ::testing::TestWithParam<ConfirmCase> {};

// No is the default, so Enter answers No. Escape is also false, and only a click on Yes confirms.
TEST_P(ConfirmBoxTest, OnlyYesConfirmsAndNoIsTheDefault)
{
    Seen seen;
    const ModalAnswer answer = noteAndPress(seen, GetParam().press);
    const bool result = ConfirmBox(QStringLiteral("Are you sure to exit ?"),
                                   QStringLiteral("Quorvin PDF to Excel Converter"));
    ASSERT_TRUE(answer.acted());
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    EXPECT_EQ(seen.caption, QStringLiteral("Quorvin PDF to Excel Converter"));
    EXPECT_EQ(seen.text, QStringLiteral("Are you sure to exit ?"));
    EXPECT_EQ(seen.format, Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmBoxTest,
                         ::testing::Values(ConfirmCase{Press::Yes, true}, ConfirmCase{Press::No, false},
                                           ConfirmCase{Press::Enter, false},
                                           ConfirmCase{Press::Escape, false}));

TEST(MessageSeam, MsgBoxAsksTheInstalledSinkUnderTheApplicationTitle)
{
    ScriptedMessages messages;
    // Only one answer is scripted. The second box gets idOk, which the test expects once the
    // scripted answers are used up.
    messages.messageAnswers = {idCancel};
    EXPECT_EQ(MsgBox(QStringLiteral("Conversion Completed."), mkInformation), idCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("again"), mkError), idOk);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Conversion Completed."));
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quorvin PDF to Excel"));
    EXPECT_EQ(messages.shown[0].kind, mkInformation);
    EXPECT_EQ(messages.shown[1].kind, mkError);
}

// ---- BeginBusy and EndBusy --------------------------------------------------

bool waitCursorShown()
{
    // True only while the top override cursor is the wait cursor; with no override it is false.
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

TEST(Busy, NestedPairsKeepTheWaitCursorUntilTheOutermostEnds)
{
    // The test must start with no override cursor, or the final check could not prove that both
    // pairs cleaned up.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    BeginBusy();
    EXPECT_TRUE(waitCursorShown());
    BeginBusy();
    EndBusy();
    EXPECT_TRUE(waitCursorShown());
    EndBusy();
    // One cursor was set for both pairs, so nothing is left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Both scopes end while the exception unwinds. The cursor is gone afterwards, so the nesting count
// went back to zero.
TEST(Busy, ScopeRestoresTheCursorWhenTheWorkFails)
{
    try {
        const BusyScope outer;
        const BusyScope inner;
        EXPECT_TRUE(waitCursorShown());
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The count is back at zero: the next pair sets the cursor again.
    const BusyScope again;
    EXPECT_TRUE(waitCursorShown());
}

// ---- SelectFolder -----------------------------------------------------------

// Paths starting with "@" stand for paths in the test's own folder.
struct FolderCase {
    // Each path is resolved through resolve(), so "@/x" lands inside the test's temporary folder.
    const char *name;
    const char *initial;
    std::optional<const char *> chosen;  // none: cancelled
    bool result;
    const char *initialOffered;
    const char *folderAfter;
};

void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class SelectFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    // Gives each case a folder named existing and a plain file named plain.txt to offer as the
    // initial path.
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("existing")));
        QFile file(root_.filePath(QStringLiteral("plain.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString resolve(const char *path) const
    {
        const QString text = QString::fromUtf8(path);
        // Replaces the leading "@" with the temporary folder's path, so "@/existing" becomes
        // <root>/existing; any other text is used as it is.
        return text.startsWith(QLatin1Char('@')) ? root_.path() + text.mid(1) : text;
    }
    QTemporaryDir root_;
};

TEST_P(SelectFolderTest, OffersAnExistingFolderAndEndsTheChoiceWithASlash)
{
    const FolderCase &c = GetParam();
    // Scripted answers stand in for the browser: a path is the choice and nullopt is a cancel.
    // asked records each request.
    ScriptedFolders folders;
    if (c.chosen)
        folders.answers.push_back(resolve(*c.chosen));
    else
        folders.answers.push_back(std::nullopt);

    QString folder = resolve(c.initial);
    EXPECT_EQ(SelectFolder(QStringLiteral("Select Output Folder"), folder), c.result);
    ASSERT_EQ(folders.asked.size(), 1u);
    EXPECT_EQ(folders.asked[0].title, QStringLiteral("Select Output Folder"));
    // Only an existing folder is offered, made absolute and without a trailing slash. A missing
    // folder, a file or an empty path offers an empty string.
    EXPECT_EQ(folders.asked[0].initialFolder, resolve(c.initialOffered));
    EXPECT_EQ(folder, resolve(c.folderAfter));
}

// On a cancel the folder becomes the offered initial value: a file path turns into "", and
// "existing/../existing" turns into its absolute form. A choice gets one trailing slash, unless it
// already ends in one, as "/" does.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectFolderTest,
    ::testing::Values(
        FolderCase{"MissingInitialPreselectsNothing", "@/missing", "@/existing", true, "", "@/existing/"},
        FolderCase{"FileAsInitialPreselectsNothing", "@/plain.txt", std::nullopt, false, "", ""},
        FolderCase{"EmptyInitial", "", std::nullopt, false, "", ""},
        FolderCase{"ExistingInitialIsOffered", "@/existing/", "@/existing", true, "@/existing",
                   "@/existing/"},
        FolderCase{"ExistingInitialIsMadeAbsolute", "@/existing/../existing", std::nullopt, false,
                   "@/existing", "@/existing"},
        FolderCase{"RootStaysRoot", "@/existing", "/", true, "@/existing", "/"},
        FolderCase{"TrailingSlashNotDoubled", "", "/srv/out/", true, "", "/srv/out/"},
        FolderCase{"AwkwardNameKept", "", "/srv/a \"b\" ; c,\nd \u00e9\u4e2d", true, "",
                   "/srv/a \"b\" ; c,\nd \u00e9\u4e2d/"}),
    frontendtest::NamedCase());

TEST(SelectFolderDialog, OpensOnTheInitialFolderAndGivesTheChosenOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The absolute form of the temporary folder, with no trailing slash, so it can be compared
    // with what the dialog reports.
    const QString initial = QDir(root.path()).absolutePath();
    QString openedOn;
    const ModalAnswer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        openedOn = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Output Folder"));
        // Accepting with "/" as the directory shows that the root comes back as "/" and is not
        // doubled to "//".
        dialog->setDirectory(QStringLiteral("/"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QString folder = initial;
    ASSERT_TRUE(SelectFolder(QStringLiteral("Select Output Folder"), folder));
    ASSERT_TRUE(answer.acted());
    EXPECT_EQ(openedOn, initial);
    EXPECT_EQ(folder, QStringLiteral("/"));
}

TEST(SelectFolderDialog, CancelGivesFalse)
{
    // Rejecting the dialog must make SelectFolder return false.
    const ModalAnswer answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QString folder;
    EXPECT_FALSE(SelectFolder(QStringLiteral("Select Output Folder"), folder));
    EXPECT_TRUE(answer.acted());
}

// ---- GetDocumentsFolder -----------------------------------------------------

// Points the user's documents folder elsewhere for one test.
class DocumentsFolderTest : public ::testing::Test {
protected:
    void TearDown() override { QFile::remove(userDirsFile()); }
    // XDG user folders file in the generic configuration folder; it is removed after each test so
    // a documents folder set here cannot leak into the next test.
    static QString userDirsFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/user-dirs.dirs");
    }
    static void useDocumentsFolder(const QString &folder)
    {
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QFile file(userDirsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A single XDG_DOCUMENTS_DIR line with the path in quotes, as UTF-8 so the non-ASCII name
        // survives.
        file.write("XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
    }
};

TEST_F(DocumentsFolderTest, ProductFolderIsCreatedWithItsParents)
{
    // No user-dirs file is written here, so the documents folder is Documents under the home
    // folder.
    const QString folder = GetDocumentsFolder();
    EXPECT_EQ(folder, QDir::homePath() + QStringLiteral("/Documents/Quorvin PDF to Excel/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(DocumentsFolderTest, FollowsTheUsersDocumentsFolder)
{
    const QString documents = QDir::homePath() + QStringLiteral("/Mes documents \u00e9t\u00e9");
    useDocumentsFolder(documents);
    const QString folder = GetDocumentsFolder();
    // The product folder is made under the user's documents folder and ends in a slash.
    EXPECT_EQ(folder, documents + QStringLiteral("/Quorvin PDF to Excel/"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(DocumentsFolderTest, FolderThatCannotBeCreatedIsStillReturnedSilently)
{
    // A regular file stands where a parent folder would have to be, so the folder can never be
    // created.
    const QString blocker = QDir::homePath() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    useDocumentsFolder(blocker + QStringLiteral("/Documents"));
    ScriptedMessages messages;
    const QString folder = GetDocumentsFolder();
    EXPECT_EQ(folder, blocker + QStringLiteral("/Documents/Quorvin PDF to Excel/"));
    EXPECT_FALSE(QFileInfo(folder).exists());
    // The path is still returned, and no message box is shown when the creation fails.
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
