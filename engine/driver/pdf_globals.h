// The PDF library's process-wide parameters, owned for the converter's life.
//
// Construction silences the library's diagnostics before anything else, then
// creates its global parameters (quiet, text encoding "Latin1"; from then on
// no reporter is installed, see pdf_silent_error.h) and applies the honoured
// keywords of the first xpdfrc found (see xpdfrc.h). Destruction installs
// the dropping reporter again and releases the global parameters.
#pragma once

#include "xpdfrc.h"

class pdf_globals {
public:
    pdf_globals();
    ~pdf_globals();
    pdf_globals(const pdf_globals &) = delete;
    pdf_globals &operator=(const pdf_globals &) = delete;

    // What the configuration file set (defaults when there is none).
    const xpdfrc_settings &settings() const { return config; }

private:
    xpdfrc_settings config;
};
