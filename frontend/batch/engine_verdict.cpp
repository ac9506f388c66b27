/*
 * Turns one engine run into a row's status, image and message-box text. It checks how the run
 * ended, then the exit code, then whether the workbook changed, and reports the first problem it
 * finds.
 */
#include "engine_verdict.h"

#include "row_status.h"

namespace {

RowVerdict failed(const QString &text)
{
    RowVerdict verdict;
    verdict.status = QLatin1String(StatusFailed);
    verdict.image = ImageFailed;
    verdict.boxText = QStringLiteral("Error Message: \r\n\r\n") + text;
    return verdict;
}

RowVerdict succeeded()
{
    RowVerdict verdict;
    verdict.succeeded = true;
    verdict.status = QLatin1String(StatusSucceed);
    verdict.image = ImageHandled;
    // Only success keeps the target path for the row.
    verdict.keepTargetPath = true;
    return verdict;
}

}  // namespace

RowVerdict JudgeRun(const EngineRun &run)
{
    const CapturedRun &captured = run.captured;
    // Every ending except Exited fails at once; Exited falls through to the exit-code and workbook
    // checks.
    switch (captured.ending) {
    case CapturedRun::Ending::NotStarted:
        return failed(QStringLiteral("The converter could not be started: ") + captured.startError);
    case CapturedRun::Ending::Signalled:
        return failed(QStringLiteral("The converter stopped unexpectedly (signal %1).").arg(captured.signal));
    case CapturedRun::Ending::TimedOut:
        return failed(QStringLiteral("The converter took too long and was stopped."));
    case CapturedRun::Ending::Exited:
        break;
    }
    if (captured.exitCode != 0) {
        // A non-zero exit shows the engine's own output when it printed any; otherwise it shows
        // the code, for example 255 for an engine returning -1.
        if (!captured.output.isEmpty())
            return failed(captured.output);
        return failed(QStringLiteral("The converter stopped with exit code %1.").arg(captured.exitCode));
    }
    // Exit code 0 is not enough: a run that left the target missing or unchanged also fails.
    if (!run.workbookWritten)
        return failed(QStringLiteral("The converter wrote no workbook."));
    return succeeded();
}

RowVerdict UnpreparedDocumentVerdict()
{
    return failed(QStringLiteral("The protected document could not be prepared for conversion."));
}

RowVerdict TargetIsSourceVerdict()
{
    return failed(QStringLiteral("Error:\nDestination file cannot be the source file.\n"));
}
