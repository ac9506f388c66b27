// How the batch marks a row after its engine run.
//
// A run has failed when the engine exited with a code other than 0 and
// printed something: the box shows what it printed. It has also failed, with
// a reason of the front end's own in place of the engine's text, when the
// engine could not be started, was ended by a signal, was stopped at the
// time-out, exited with a code other than 0 in silence, or exited with 0
// without writing the workbook. Only a run that wrote its workbook succeeds.
#pragma once

#include "engine_runner.h"

#include <QString>

struct RowVerdict {
    bool succeeded = false;
    QString status;           // the row's caption: StatusSucceed or StatusFailed
    int image = 0;            // the row's image: ImageHandled or ImageFailed
    bool keepTargetPath = false;
    QString boxText;          // the information box after a failure; empty on success
};

RowVerdict JudgeRun(const EngineRun &run);

// A protected document whose working copy could not be written: it is not
// given to the engine (the password would have to go on its command line).
RowVerdict UnpreparedDocumentVerdict();

// A row whose workbook would replace the PDF the user added: refused before
// any run, in the engine's own words for a destination that is its source.
RowVerdict TargetIsSourceVerdict();
