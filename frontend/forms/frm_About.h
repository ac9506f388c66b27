// The about box: the product's picture, name, version and legal notice, and
// two links, "Home" (the maker's home page) and "Feedback" (a mail to the
// maker's support address), both opened by the desktop's handler. The
// addresses are build settings (QUORVIN_HOME_URL, QUORVIN_SUPPORT_MAIL).
#pragma once

#include <QDialog>
#include <QUrl>

class QFrame;
class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAbout)

public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // "Home": opens the home page.
    void Label2Click();
    // "Feedback": opens a mail to the support address with the subject
    // "Question for Quorvin PDF to Excel Converter".
    void Label3Click();

    QFrame *const Panel1;
    QLabel *const Image3;
    QFrame *const Bevel1;
    QLabel *const labTitle;
    QLabel *const labVer;
    QLabel *const labCopy;
    QLabel *const Image1;
    QLabel *const Label2;
    QLabel *const Image2;
    QLabel *const Label3;
    QFrame *const Bevel2;
    QWidget *const Panel2;
    QPushButton *const Button1;  // OK

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
