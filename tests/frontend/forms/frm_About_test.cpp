// The about box: its texts, and its two links handed to the desktop's
// handler.
#include "frm_About.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

TEST(About, ShowsNameVersionAndNotice)
{
    // The box is never shown and no event reaches it, so a const instance is enough to read its
    // labels, fonts, cursors and default button.
    const TfrmAbout about;
    EXPECT_EQ(about.labTitle->text(), QStringLiteral("Quorvin PDF to Excel"));
    EXPECT_TRUE(about.labTitle->font().bold());
    EXPECT_EQ(about.labTitle->font().pixelSize(), 16);
    EXPECT_EQ(about.labVer->text(), QStringLiteral("Ver 3.20"));
    EXPECT_FALSE(about.labCopy->text().isEmpty());
    EXPECT_EQ(about.Label2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.Label3->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(about.Button1->isDefault());
}

TEST(About, HomeOpensTheHomePage)
{
    // Every URL that a click hands over for these three schemes lands in `opened.urls`. The test
    // expects exactly one.
    const OpenedUrls opened({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
    TfrmAbout about;
    QTest::mouseClick(about.Label2, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral(QUORVIN_HOME_URL)));
}

TEST(About, FeedbackWritesToTheSupportAddressWithTheSubject)
{
    const OpenedUrls opened({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
    TfrmAbout about;
    QTest::mouseClick(about.Label3, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1u);
    const QUrl &mail = opened.urls[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral(QUORVIN_SUPPORT_MAIL));
    // The subject is compared after full decoding, so it does not matter how blanks are encoded in
    // the query.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Question for Quorvin PDF to Excel Converter"));
}

TEST(About, PicturesAndTextsOpenNothing)
{
    const OpenedUrls opened({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
    TfrmAbout about;
    // Only the two link labels may react to a click. Each picture and plain text here is clicked
    // once, and none of them may add a URL.
    for (QWidget *other : std::initializer_list<QWidget *>{about.Image1, about.Image2, about.labTitle,
                                                           about.labVer, about.Image3})
        QTest::mouseClick(other, Qt::LeftButton);
    // A right click on the home link has to count for nothing as well.
    QTest::mouseClick(about.Label2, Qt::RightButton);
    EXPECT_TRUE(opened.urls.empty());
}

TEST(About, OkEndsTheBox)
{
    TfrmAbout about;
    about.Button1->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
