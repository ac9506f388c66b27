#include "frm_About.h"

#include "form_style.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrlQuery>

namespace {

constexpr int Width = 236;
constexpr int Height = 314;
constexpr int PictureHeight = 68;
constexpr int ButtonPanelHeight = 46;

// A link takes its size hint and a hand cursor; the click itself arrives through eventFilter.
void MakeLink(QLabel &label, int x, int y)
{
    PlaceAt(label, x, y);
    label.setCursor(Qt::PointingHandCursor);
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent),
      Panel1(MakeControl<QFrame>(this, "Panel1")),
      Image3(MakeControl<QLabel>(Panel1, "Image3")),
      Bevel1(MakeControl<QFrame>(this, "Bevel1")),
      labTitle(MakePlainLabel(this, "labTitle")),
      labVer(MakePlainLabel(this, "labVer")),
      labCopy(MakePlainLabel(this, "labCopy")),
      Image1(MakeControl<QLabel>(this, "Image1")),
      Label2(MakePlainLabel(this, "Label2", QStringLiteral("Home"))),
      Image2(MakeControl<QLabel>(this, "Image2")),
      Label3(MakePlainLabel(this, "Label3", QStringLiteral("Feedback"))),
      Bevel2(MakeControl<QFrame>(this, "Bevel2")),
      Panel2(MakeControl<QWidget>(this, "Panel2")),
      Button1(MakeControl<QPushButton>(Panel2, "Button1", QStringLiteral("&OK")))
{
    setWindowTitle(QStringLiteral("About"));
    UsePixelFont(*this, 11);
    // The size is fixed; every control below sits at absolute coordinates that assume it.
    setFixedSize(Width, Height);

    Panel1->setGeometry(0, 0, Width, PictureHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PaintWindow(*Panel1, Qt::white);
    // Image3 fills the panel's area inside its frame, and the centring puts the picture in the
    // middle of it whatever the picture's size.
    Image3->setGeometry(Panel1->contentsRect());
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setPixmap(FormPicture(QStringLiteral("about.png")));

    Bevel1->setGeometry(11, 100, 214, 2);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    labTitle->setGeometry(11, 114, 214, 21);
    labTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    UsePixelFont(*labTitle, 16, true);
    SetTextColour(*labTitle, Qt::black);
    labTitle->setText(QStringLiteral("Quorvin PDF to Excel"));

    labVer->setGeometry(11, 138, 214, 18);
    labVer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labVer->setText(QStringLiteral("Ver 3.20"));

    labCopy->setGeometry(11, 164, 214, 40);
    labCopy->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    labCopy->setWordWrap(true);
    labCopy->setText(QStringLiteral("Copyright \u00A9 Quorvin. All rights reserved."));

    Image1->setGeometry(90, 217, 16, 16);
    Image1->setPixmap(FormPicture(QStringLiteral("home.png")));
    MakeLink(*Label2, 112, 218);
    Image2->setGeometry(90, 237, 16, 16);
    Image2->setPixmap(FormPicture(QStringLiteral("mail.png")));
    MakeLink(*Label3, 112, 238);
    Label2->installEventFilter(this);
    Label3->installEventFilter(this);

    // The button panel fills the last 46 pixels: 314 - 46 = 268, with a 2-pixel rule at 266 just
    // above it.
    const int panelTop = Height - ButtonPanelHeight;
    Bevel2->setGeometry(0, panelTop - 2, Width, 2);
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel2->setGeometry(0, panelTop, Width, ButtonPanelHeight);
    Button1->setGeometry(80, 12, 75, 25);
    // As the default button, OK answers the Enter key.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::Label2Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUORVIN_HOME_URL)));
}

void TfrmAbout::Label3Click()
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The address goes in as the path of a mailto URL, and the subject as its query.
    mail.setPath(QStringLiteral(QUORVIN_SUPPORT_MAIL));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QStringLiteral("Question for Quorvin PDF to Excel Converter"));
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release of the left button counts as a click, so pressing and dragging off a label
    // still opens the link on release over it.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label2)
            Label2Click();
        else if (watched == Label3)
            Label3Click();
    }
    // The event is always passed on to the base class, so the labels still get it.
    return QDialog::eventFilter(watched, event);
}
