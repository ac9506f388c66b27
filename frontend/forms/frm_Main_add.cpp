// Adding documents to the main window's list: the file dialog, the drops and
// the add itself (analysis, password prompt, working copy, options).
#include "frm_Main.h"

#include "document_list.h"
#include "dropped_files.h"
#include "frm_Main_texts.h"
#include "frm_Params.h"
#include "frm_Password.h"
#include "handler_guard.h"
#include "main_pictures.h"
#include "modal_ui.h"
#include "untCommon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// An item of the analysis as a number; a text that is none ends the add in
// the standard error box.
std::int64_t IntegerItem(const TQuickPDF0726 &kit, int item)
{
    const QString text = kit.PdfAnalysisItem(item);
    bool isNumber = false;
    const qlonglong value = text.toLongLong(&isNumber);
    if (!isNumber)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

QString FolderOf(const QFileInfo &file)
{
    return WithTrailingSlash(file.absolutePath());
}

// The file picked in the single-file dialog `dialog`. Qt reads a name box
// holding a double quote as a list of quoted names, so "q\"uote.pdf" would
// become "uote.pdf": such a name is taken whole, against the dialog's folder,
// when a file of that whole name is there. A name the user typed in quotes
// ("report.pdf") names no such file and keeps Qt's reading.
QString PickedFile(const QFileDialog &dialog)
{
    const auto *nameBox = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (nameBox && nameBox->text().contains(QLatin1Char('"'))) {
        const QString whole = dialog.directory().absoluteFilePath(nameBox->text());
        if (QFileInfo(whole).isFile())
            return whole;
    }
    return dialog.selectedFiles().value(0);
}

}  // namespace

void TfrmMain::btnAddClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilter(QStringLiteral("Adobe PDF Files (*.pdf)"));
    // A typed name that does not exist is taken too: the add then asks for a
    // password, as for any file the kit cannot open. The desktop's own
    // dialogs insist on existing files.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(true);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const QString picked = PickedFile(dialog);
    if (!picked.isEmpty())
        AddPdf(QFileInfo(picked).absoluteFilePath());
}

bool TfrmMain::AddPdf(const QString &path)
{
    if (adding_ || Busy() || ending_)
        return false;
    adding_ = true;
    const auto addDone = qScopeGuard([this] { adding_ = false; });

    const std::unique_ptr<TQuickPDF0726> kit = context_.makePdfKit();
    const auto releaseAnalysis = qScopeGuard([&kit] { kit->PdfReleaseAnalysis(); });
    const QFileInfo file(path);
    const DocumentListModel::SubItems unknown{file.fileName(), FolderOf(file), QStringLiteral("?"),
                                              QStringLiteral("?")};

    QString password;
    while (!kit->PdfAnalyse(path, password)) {
        TfrmPassword prompt(this);
        prompt.EFile->setText(path);
        if (RunDialog(prompt) != QDialog::Accepted) {
            auto skipped = std::make_unique<TPDFState>();
            skipped->Convertible = false;
            skipped->Password = password;
            skipped->SourcePath = path;
            scrollToRow(lvItems->addRow(QLatin1String(StatusSkip), ImageWaiting, unknown, std::move(skipped)));
            return false;
        }
        password = prompt.EPwd->text();
    }

    const std::int64_t size = IntegerItem(*kit, TQuickPDF0726::itemFileSize);
    const std::int64_t encryption = IntegerItem(*kit, TQuickPDF0726::itemEncrypted);

    QString sourcePath = path;
    if (encryption == 1) {
        const BusyPhase busy(*this);
        QCoreApplication::processEvents();
        ShowProgress(10, QLatin1String(ProgressTitle), QStringLiteral("Decrypting [%1] ...").arg(file.fileName()));
        QCoreApplication::processEvents();
        const auto closeProgress = qScopeGuard([this] { CloseProgress(QLatin1String(ProgressTitle)); });
        const BusyScope hourglass;
        const QString copy = tempFolder_.workingCopyPath(path);
        // A copy that cannot be written is not reported: the row keeps the
        // protected file and its password.
        if (!copy.isEmpty() && kit->PdfDecryptCopy(path, copy, password) == 1)
            sourcePath = copy;
        QCoreApplication::processEvents();
    }
    activateWindow();

    auto added = std::make_unique<TPDFState>();
    added->Convertible = true;
    added->Password = password;
    added->SourcePath = sourcePath;
    TPDFState &record = *added;
    scrollToRow(lvItems->addRow(QLatin1String(StatusReady), ImageWaiting,
                                {unknown.fileName, unknown.folder, FormatFileSize(size),
                                 kit->PdfAnalysisItem(TQuickPDF0726::itemPageCount)},
                                std::move(added)));

    TfrmParams options(this);
    if (RunDialog(options) == QDialog::Accepted) {
        record.PageRange = options.EAll->isChecked() ? QString() : options.ERange->text();
        record.Graphics = options.EGraphics->isChecked();
    }
    return true;
}

void TfrmMain::scrollToRow(int row)
{
    // The scroll bar learns of the new row only at the view's next layout.
    lv->doItemsLayout();
    lv->scrollTo(lvItems->index(row, DocumentListModel::StatusColumn));
}

void TfrmMain::lvFilesDropped(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (TakesDroppedFile(path) && !AddPdf(QFileInfo(path).absoluteFilePath()))
            return;
    }
}

// Drops are taken whole, but added only after the drop has returned: the
// dialogs of an add would keep the dragging program waiting.
bool TfrmMain::lvDragEvent(QEvent *event)
{
    auto *drag = static_cast<QDropEvent *>(event);
    if (!dropsAccepted_ || Busy() || adding_ || !drag->mimeData()->hasUrls()) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        const QStringList paths = DroppedLocalPaths(drag->mimeData()->urls());
        QTimer::singleShot(0, this, [this, paths] { RunGuarded([this, &paths] { lvFilesDropped(paths); }); });
    }
    return true;
}
