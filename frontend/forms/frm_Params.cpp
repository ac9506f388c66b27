/*
 * Builds the Conversion Options dialog at fixed pixel positions and opens it on the defaults: All
 * and graphical tables checked, ERange read-only. EAllClick keeps ERange's editability in step
 * with the radio buttons; OK accepts and Cancel rejects.
 */
#include "frm_Params.h"

#include "form_style.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmParams::TfrmParams(QWidget *parent)
    : QDialog(parent),
      GroupBox2(MakeControl<QGroupBox>(this, "GroupBox2", QStringLiteral("Page Range"))),
      EAll(MakeControl<QRadioButton>(GroupBox2, "EAll", QStringLiteral("&All"))),
      EPages(MakeControl<QRadioButton>(GroupBox2, "EPages", QStringLiteral("&Pages :"))),
      ERange(MakeControl<QLineEdit>(GroupBox2, "ERange")),
      Label2(MakePlainLabel(GroupBox2, "Label2",
                            QStringLiteral("Enter page numbers or pages ranges separated by commas. "
                                           "For example: 1,3,5,7-10"))),
      GroupBox3(MakeControl<QGroupBox>(this, "GroupBox3", QStringLiteral("Extras"))),
      EGraphics(MakeControl<QCheckBox>(GroupBox3, "EGraphics",
                                       QStringLiteral("Recognize graphical tables"))),
      btnDefault(MakeControl<QPushButton>(this, "btnDefault", QStringLiteral("Default"))),
      Button1(MakeControl<QPushButton>(this, "Button1", QStringLiteral("OK"))),
      Button2(MakeControl<QPushButton>(this, "Button2", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Conversion Options"));
    UsePixelFont(*this, 11);
    setFixedSize(424, 207);

    GroupBox2->setGeometry(9, 10, 405, 72);
    PlaceAt(*EAll, 20, 22);
    PlaceAt(*EPages, 20, 42);
    ERange->setGeometry(78, 41, 80, 21);
    // The preset range stays in the box while All is checked and is what the user finds on
    // choosing Pages.
    ERange->setText(QStringLiteral("1-2"));
    // The forms' font wraps this text onto three lines: the label is one
    // line taller and moves up to stay inside its group.
    Label2->setGeometry(166, 29, 230, 39);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    SetTextColour(*Label2, Qt::black);

    GroupBox3->setGeometry(9, 89, 405, 72);
    PlaceAt(*EGraphics, 16, 31);

    btnDefault->setGeometry(12, 172, 75, 25);
    Button1->setGeometry(244, 172, 75, 25);
    Button2->setGeometry(336, 172, 75, 25);
    Button1->setDefault(true);

    // The tab order starts at OK, where the focus starts.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, btnDefault);
    setTabOrder(btnDefault, EAll);
    setTabOrder(EAll, EPages);
    setTabOrder(EPages, ERange);
    setTabOrder(ERange, EGraphics);
    Button1->setFocus();

    connect(EAll, &QRadioButton::clicked, this, &TfrmParams::EAllClick);
    // Clicking either radio button changes which one is checked, so both refresh ERange. clicked
    // is not emitted by setChecked, so btnDefaultClick calls EAllClick itself.
    connect(EPages, &QRadioButton::clicked, this, &TfrmParams::EAllClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmParams::btnDefaultClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // The defaults are applied after the handlers are connected, so Default and construction leave
    // the same state.
    btnDefaultClick();
    CentreOnScreen(*this);
}

void TfrmParams::btnDefaultClick()
{
    EAll->setChecked(true);
    EGraphics->setChecked(true);
    EAllClick();
}

void TfrmParams::EAllClick()
{
    const bool allPages = EAll->isChecked();
    // ERange is made read-only, not disabled, and the button-face colour marks it.
    ERange->setReadOnly(allPages);
    ShowButtonFace(*ERange, allPages);
}
