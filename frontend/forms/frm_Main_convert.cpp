// The batch: the converter written into the private temporary folder, run
// once for each row not yet handled, each run judged and its row marked; the
// folder cleared afterwards, whatever happened.
#include "frm_Main.h"

#include "document_list.h"
#include "engine_command.h"
#include "engine_extract.h"
#include "engine_launch.h"
#include "engine_verdict.h"
#include "frm_Main_texts.h"
#include "main_pictures.h"
#include "output_setting_group.h"
#include "target_path.h"
#include "untCommon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>

#include <algorithm>

// The inner block ends the busy phase before endWithoutQuestion runs, because closing the window
// is ignored while it is busy.
void TfrmMain::btnDecryptClick()
{
    if (Busy() || adding_ || ending_)
        return;
    bool engineWritten = false;
    {
        const BusyPhase busy(*this);
        // Declared after the busy phase, this guard is destroyed first, so the folder is cleared
        // and the bar emptied while the window is still busy. This happens on every way out of the
        // block, an exception included.
        const auto cleanUp = qScopeGuard([this] {
            tempFolder_.clear();
            emptyProgress(0);
        });
        engineWritten = convertList();
    }
    // Only a converter that could not be written ends the program; its box has already been shown
    // in convertList.
    if (!engineWritten)
        endWithoutQuestion();
}

// engine refers to the launch held by convertList for the whole loop. workbooks holds the targets
// already written in this batch, so two rows never get the same workbook. successes decides
// whether the completion box appears.
struct TfrmMain::BatchRun {
    const EngineLaunch &engine;
    BatchWorkbooks workbooks;
    int successes = 0;
};

bool TfrmMain::convertList()
{
    const QString folder = tempFolder_.path();
    // An empty folder path skips the extraction and hands a default ExtractResult to the same
    // check.
    const ExtractResult engine =
        folder.isEmpty() ? ExtractResult() : ExtractResource(context_.engineSource, folder);
    if (!engine.ok) {
        MsgBox(CoreFileCorruptMessage(), mkInformation);
        return false;
    }
    const EngineLaunch launch(engine.enginePath, context_.engineFromMemory);
    BatchRun batch{launch, {}, 0};
    const int count = lvItems->rowCount();
    emptyProgress(count);
    // count is read once; adds and drops are refused while the window is busy, so no row appears
    // during the loop.
    for (int row = 0; row < count && !ending_; ++row)
        if (!convertRow(row, batch))
            break;
    // When the program is ending, the window is neither activated nor boxed. True is returned so
    // the caller does not also end it.
    if (ending_)
        return true;
    activateWindow();
    // If every row was skipped or failed, there is no completion box.
    if (batch.successes > 0)
        MsgBox(QStringLiteral("Conversion Completed."), mkInformation);
    return true;
}

bool TfrmMain::convertRow(int row, BatchRun &batch)
{
    lv->selectRow(row);
    TPDFState &state = *lvItems->state(row);
    // The job is built from this copy, while the marks go to the live record.
    const TPDFState snapshot = state;
    // Rows handled in an earlier batch are passed over untouched.
    if (snapshot.Processed)
        return true;
    // A row whose password prompt was cancelled is marked here without the converter. That is why
    // this check comes before the converter's.
    if (!snapshot.Convertible) {
        lvItems->setStatus(row, QLatin1String(StatusSkip), ImageHandled);
        state.Processed = true;
        return true;
    }
    // No row could run: the first one to convert stays as it is.
    if (!batch.engine.ok()) {
        MsgBox(EngineCannotRunMessage(tempFolder_.tempPath()), mkInformation);
        return false;
    }

    const bool samePath = grbWhere->rbtOutputSamePath->isChecked();
    const DocumentListModel::SubItems added = lvItems->subItems(row);
    TargetRequest request;
    request.mode = samePath ? OutputMode::SamePath : OutputMode::Customize;
    request.sourceFolder = added.folder;
    request.sourcePath = snapshot.SourcePath;
    request.outPathText = grbWhere->edtOutPath->text();
    request.documentsFolder = grbWhere->DocumentsFolder();
    const TargetPlan plan = PlanTargetPath(request);
    // The planned output text is written back, so later rows and the user see the folder actually
    // used.
    if (!samePath)
        grbWhere->edtOutPath->setText(plan.outPathText);
    // Two sources with the same name, say two a.pdf files going to one custom folder, get
    // different workbook paths.
    const QString targetPath = batch.workbooks.unclaimedPath(plan.targetPath);
    state.TargetPath = targetPath;

    EngineJob job;
    job.targetPath = targetPath;
    job.sourcePath = snapshot.SourcePath;
    // A path inside the private folder is a decrypted working copy.
    job.sourceIsWorkingCopy = isWorkingCopy(snapshot.SourcePath);
    job.password = snapshot.Password;
    job.graphics = snapshot.Graphics;
    job.pageRange = snapshot.PageRange;

    // The busy window closes on every return, including the stop for ending, and on exceptions.
    const auto closeProgress = qScopeGuard([this] { CloseProgress(QLatin1String(ProgressTitle)); });
    const BusyScope hourglass;
    RowVerdict verdict;
    if (TargetIsAddedFile(targetPath, added.folder + added.fileName)) {
        verdict = TargetIsSourceVerdict();
    } else if (CanRunWithoutPassword(job)) {
        ShowProgress(50, QLatin1String(ProgressTitle),
                     QStringLiteral("Converting [%1] ...").arg(QFileInfo(snapshot.SourcePath).fileName()));
        // The callback lets the run stop as soon as EndNow sets ending_.
        const EngineRun run = RunEngine(BuildEngineCommand(batch.engine.program(), job), context_.engineLimits,
                                        [this] { return ending_; });
        // Stopped because the program ends: the row stays as it was.
        if (ending_)
            return false;
        verdict = JudgeRun(run);
    } else {
        verdict = UnpreparedDocumentVerdict();
    }
    lvItems->setStatus(row, verdict.status, verdict.image);
    if (!verdict.keepTargetPath)
        state.TargetPath.clear();
    state.Processed = true;
    if (verdict.succeeded) {
        // The path is claimed only on success, so a failed target can be reused by a later row.
        batch.workbooks.add(targetPath);
        StepProgress();
        ++batch.successes;
    } else {
        // The box comes after the busy window has gone.
        CloseProgress(QLatin1String(ProgressTitle));
        MsgBox(verdict.boxText, mkInformation);
    }
    return true;
}

bool TfrmMain::isWorkingCopy(const QString &path)
{
    const QString folder = tempFolder_.path();
    // The added slash keeps a sibling folder whose name starts with the same text from counting as
    // the private folder.
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

void TfrmMain::StepProgress()
{
    pb->setValue(pb->value() + 1);
    // Events are processed so the bar repaints between rows.
    QCoreApplication::processEvents();
}

void TfrmMain::emptyProgress(int maximum)
{
    // A range of 0 to 0 would show Qt's busy animation, not an empty bar.
    pb->setRange(0, std::max(maximum, 1));
    // With no rows the range is 0 to 1 at value 0, an empty bar.
    pb->setValue(0);
}
