#include "pdf_globals.h"

#include "pdf_silent_error.h"
#include "tk_utils.h"

#include <GlobalParams.h>

#include <cstdlib>
#include <memory>

pdf_globals::pdf_globals() {
    // The parameters' constructor may already report.
    pdf_silence_library();
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(true);
    pdf_silence_library();
    config = xpdfrc_load(xpdfrc_candidates(std::getenv("HOME"), tk_get_exe_dir()));
    // An unknown name leaves no text-encoding map, so pages get no worksheet:
    // the library's own behaviour for a bad configuration.
    globalParams->setTextEncoding(config.text_encoding.c_str());
}

pdf_globals::~pdf_globals() {
    // Once they are gone the library would print again.
    pdf_drop_library_diagnostics();
    globalParams.reset();
}
