// The password prompt for a document that cannot be opened without one. The
// caller puts the document's full path into EFile, shows the dialog with
// RunDialog and reads EPwd after OK. OK is refused while EPwd is empty: the
// dialog stays open with the focus in EPwd. Cancel, Escape and the title
// bar always close it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmPassword : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPassword)

public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    void done(int result) override;

    QLabel *const Image1;
    QLabel *const Label1;
    QLineEdit *const EFile;
    QLabel *const Image2;
    QLabel *const Label2;
    QLineEdit *const EPwd;
    QPushButton *const Button1;  // OK
    QPushButton *const Button2;  // Cancel
};
