/*
 * Lays out the output group's two radio buttons, path edit and two buttons at fixed positions,
 * wires their clicks and keeps them in step with the options file. LoadOptions must run first,
 * since it fixes the documents folder that savedFolder falls back on. Both radio buttons share one
 * handler, which resets the edit to the saved folder and enables it only for a chosen folder.
 * SaveOptions writes the mode and the edit's folder back, and the folder browser refuses CD-ROM
 * folders.
 */
#include "output_setting_group.h"

#include "cdrom_folder.h"
#include "form_style.h"
#include "target_path.h"
#include "untCommon.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>

OutputSettingGroup::OutputSettingGroup(const QString &optionsPath, QWidget *parent)
    : QGroupBox(QStringLiteral("Output &Setting"), parent),
      rbtOutputSamePath(MakeControl<QRadioButton>(
          this, "rbtOutputSamePath", QStringLiteral("&Save to the same folder as source pdf file"))),
      rbtOutputCustomize(MakeControl<QRadioButton>(this, "rbtOutputCustomize", QStringLiteral("Customize"))),
      edtOutPath(MakeControl<QLineEdit>(this, "edtOutPath")),
      btnOutPath(MakeControl<QPushButton>(this, "btnOutPath", QStringLiteral("..."))),
      btnOpen(MakeControl<QPushButton>(this, "btnOpen", QStringLiteral("Open"))),
      options_(optionsPath)
{
    setObjectName(QStringLiteral("grbWhere"));
    setFixedSize(604, 73);

    PlaceAt(*rbtOutputSamePath, 19, 21);
    PlaceAt(*rbtOutputCustomize, 19, 42);
    edtOutPath->setGeometry(97, 40, 393, 21);
    btnOutPath->setGeometry(491, 39, 23, 23);
    btnOpen->setGeometry(519, 39, 62, 23);
    btnOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    connect(rbtOutputSamePath, &QRadioButton::clicked, this,
            [this] { rbtOutputSamePathClick(rbtOutputSamePath); });
    connect(rbtOutputCustomize, &QRadioButton::clicked, this,
            [this] { rbtOutputSamePathClick(rbtOutputCustomize); });
    connect(btnOutPath, &QPushButton::clicked, this, &OutputSettingGroup::btnOutPathClick);
    connect(btnOpen, &QPushButton::clicked, this, &OutputSettingGroup::btnOpenClick);
}

QString OutputSettingGroup::savedFolder() const
{
    // Until LoadOptions has run, documentsFolder_ is empty, so the fallback passed here is empty
    // as well.
    return options_.recentOutputFolder(documentsFolder_);
}

void OutputSettingGroup::LoadOptions()
{
    documentsFolder_ = GetDocumentsFolder();
    const QString folder = savedFolder();
    QRadioButton *const mode = options_.outputToSamePath() ? rbtOutputSamePath : rbtOutputCustomize;
    mode->setChecked(true);
    // setChecked emits no clicked signal, so the handler is called by hand to set the edit's
    // enabled state and look.
    rbtOutputSamePathClick(mode);
    edtOutPath->setText(folder);
}

void OutputSettingGroup::SaveOptions()
{
    if (!options_.write(rbtOutputSamePath->isChecked(), OutputFolderPath(edtOutPath->text())))
        MsgBox(QStringLiteral("Unable to write to %1").arg(options_.path()), mkError);
}

void OutputSettingGroup::rbtOutputSamePathClick(QRadioButton *sender)
{
    // Switching mode drops any text typed since the last save.
    edtOutPath->setText(savedFolder());
    const bool chosenFolder = sender == rbtOutputCustomize;
    edtOutPath->setEnabled(chosenFolder);
    btnOutPath->setEnabled(chosenFolder);
    // The edit takes the button-face look exactly when it is disabled.
    ShowButtonFace(*edtOutPath, !chosenFolder);
}

void OutputSettingGroup::btnOutPathClick()
{
    QString folder = OutputFolderPath(edtOutPath->text());
    // A false return leaves the edit as it was.
    if (!SelectFolder(QStringLiteral("Select Output Folder"), folder))
        return;
    // The check runs on the browser's choice, so a CD-ROM folder never reaches the edit.
    if (IsCdRomFolder(folder)) {
        MsgBox(QStringLiteral("Output folder cannot be located in CD-ROM."), mkInformation);
        return;
    }
    edtOutPath->setText(folder);
}

void OutputSettingGroup::btnOpenClick()
{
    const QString typed = OutputFolderPath(edtOutPath->text());
    const QFileInfo folder(typed);
    // An empty text opens nothing, whatever the current folder is.
    if (!typed.isEmpty() && folder.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}
