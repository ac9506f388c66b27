// The main window's group "Output &Setting" (object name grbWhere): whether
// workbooks go next to their PDF or into a chosen folder, and which folder.
// The main window embeds it (it is 604 x 73 pixels), calls LoadOptions at
// start-up and SaveOptions when it is destroyed, and reads
// rbtOutputSamePath and edtOutPath when it converts.
//
// The settings live in "Tabulark.ini" at the path given to the constructor
// (see options_file.h). A settings file that cannot be written gives one
// error box "Unable to write to <path>" from SaveOptions.
#pragma once

#include "options_file.h"

#include <QGroupBox>

class QLineEdit;
class QPushButton;
class QRadioButton;

class OutputSettingGroup : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutputSettingGroup)

public:
    explicit OutputSettingGroup(const QString &optionsPath, QWidget *parent = nullptr);

    // Fixes the documents folder (creating it), then shows the saved mode and
    // folder; the folder defaults to the documents folder.
    void LoadOptions();
    // Stores the mode (1 for the same folder, 0 otherwise) and the folder of
    // edtOutPath as it stands, absolute (OutputFolderPath: "~/" and relative
    // folders are read in the home folder).
    void SaveOptions();

    // Either radio button: the saved folder replaces the edit's text; the
    // edit and "..." are usable only for the chosen folder.
    void rbtOutputSamePathClick(QRadioButton *sender);
    // "...": a folder chosen in the folder browser goes into the edit, with a
    // trailing "/", unless it lies on a CD-ROM. The browser starts in the
    // edit's folder, read as the batch reads it.
    void btnOutPathClick();
    // "Open": shows the edit's folder (read as the batch reads it) with the
    // desktop's handler when it exists; nothing otherwise.
    void btnOpenClick();

    // The product's documents folder, fixed by LoadOptions (empty before).
    const QString &DocumentsFolder() const { return documentsFolder_; }

    QRadioButton *const rbtOutputSamePath;
    QRadioButton *const rbtOutputCustomize;
    QLineEdit *const edtOutPath;
    QPushButton *const btnOutPath;
    QPushButton *const btnOpen;

private:
    QString savedFolder() const;

    const OptionsFile options_;
    QString documentsFolder_;
};
