// The PDF library's diagnostics reporter, replaced by one that drops every
// message: warnings about damaged files and all other library diagnostics
// never reach the console.
#pragma once

// Routes the library's error reporting to a function that does nothing.
// Idempotent; call it before the library's global parameters are created,
// since their construction may already report.
void pdf_silence_library();
