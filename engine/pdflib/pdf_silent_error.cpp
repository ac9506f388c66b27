#include "pdf_silent_error.h"

#include <Error.h>

namespace {
void drop_diagnostic(ErrorCategory, Goffset, const char *) {}
}  // namespace

void pdf_silence_library() { setErrorCallback(drop_diagnostic); }
