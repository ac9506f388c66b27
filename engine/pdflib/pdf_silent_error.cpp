/*
 * Routes the PDF library's diagnostics: no reporter once quiet global parameters exist, otherwise
 * a callback that discards every message.
 */
#include "pdf_silent_error.h"

#include <Error.h>
#include <GlobalParams.h>

namespace {
void drop_diagnostic(ErrorCategory, Goffset, const char *) {}
}  // namespace

void pdf_silence_library() {
    if (globalParams && globalParams->getErrQuiet())
        setErrorCallback(nullptr);
    else
        setErrorCallback(drop_diagnostic);
}

void pdf_drop_library_diagnostics() { setErrorCallback(drop_diagnostic); }
