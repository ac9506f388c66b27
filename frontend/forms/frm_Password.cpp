/*
 * Builds the password prompt at fixed pixel positions. EFile shows the document read-only, EPwd
 * masks its input, and the focus starts in EPwd with tab running EPwd, OK, Cancel, EFile.
 */
#include "frm_Password.h"

#include "form_style.h"
#include "untCommon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

TfrmPassword::TfrmPassword(QWidget *parent)
    : QDialog(parent),
      Image1(MakeControl<QLabel>(this, "Image1")),
      Label1(MakePlainLabel(this, "Label1", QStringLiteral("PDF File :"))),
      EFile(MakeControl<QLineEdit>(this, "EFile")),
      Image2(MakeControl<QLabel>(this, "Image2")),
      Label2(MakePlainLabel(this, "Label2", QStringLiteral("User or Owner Password :"))),
      EPwd(MakeControl<QLineEdit>(this, "EPwd")),
      Button1(MakeControl<QPushButton>(this, "Button1", QStringLiteral("OK"))),
      Button2(MakeControl<QPushButton>(this, "Button2", QStringLiteral("Cancel")))
{
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    UsePixelFont(*this, 11);
    setFixedSize(291, 160);

    Image1->setGeometry(8, 14, 16, 16);
    Image1->setPixmap(FormPicture(QStringLiteral("pdf_file.png")));
    PlaceAt(*Label1, 28, 16);
    EFile->setGeometry(17, 36, 259, 21);
    // The path is shown for reading only, in the button-face colour.
    EFile->setReadOnly(true);
    ShowButtonFace(*EFile, true);

    Image2->setGeometry(8, 69, 16, 16);
    Image2->setPixmap(FormPicture(QStringLiteral("password.png")));
    PlaceAt(*Label2, 28, 71);
    EPwd->setGeometry(17, 87, 259, 21);
    EPwd->setEchoMode(QLineEdit::Password);

    Button1->setGeometry(60, 122, 75, 25);
    Button2->setGeometry(160, 122, 75, 25);
    Button1->setDefault(true);

    setTabOrder(EPwd, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, EFile);
    EPwd->setFocus();

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    CentreOnScreen(*this);
}

void TfrmPassword::done(int result)
{
    // Every acceptance, an OK click or Enter on the default button, passes through done, so this
    // one check covers them. A rejection goes straight on.
    if (result == QDialog::Accepted && EPwd->text().isEmpty()) {
        EPwd->setFocus();
        return;
    }
    QDialog::done(result);
}
