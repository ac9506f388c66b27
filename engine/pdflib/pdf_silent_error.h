// The PDF library's diagnostics, kept off the console and cheap.
//
// Without quiet global parameters the library prints every message to
// standard error unless a reporter is installed; with them it returns before
// formatting a message, but only when no reporter is installed (it formats
// every message for a reporter, which would then drop it: on a damaged page
// that is most of the work). So a reporter that drops everything is installed
// only while the library has no quiet global parameters.
#pragma once

// Silences the library in the cheapest way its state allows: when its global
// parameters exist and are quiet, removes any reporter; otherwise installs
// the one that drops every message. Call it before the global parameters are
// created (their construction may already report) and again once they are
// quiet; calling it more often does no harm.
void pdf_silence_library();

// Installs the reporter that drops every message, whatever the library's
// state: for the moment before its quiet global parameters go.
void pdf_drop_library_diagnostics();
