// "Conversion Options": the page range and table recognition of one document,
// asked when the document is added. The caller shows it with RunDialog and
// then reads EAll, ERange and EGraphics.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmParams : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmParams)

public:
    explicit TfrmParams(QWidget *parent = nullptr);

    // "All" and "Recognize graphical tables" become checked.
    void btnDefaultClick();
    // ERange can be edited only while "Pages" is checked; read-only it shows
    // the button-face colour.
    void EAllClick();

    QGroupBox *const GroupBox2;
    QRadioButton *const EAll;
    QRadioButton *const EPages;
    QLineEdit *const ERange;
    QLabel *const Label2;
    QGroupBox *const GroupBox3;
    QCheckBox *const EGraphics;
    QPushButton *const btnDefault;
    QPushButton *const Button1;  // OK
    QPushButton *const Button2;  // Cancel
};
