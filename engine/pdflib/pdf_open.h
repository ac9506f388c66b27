// Opening a PDF document with the engine's own messages.
//
// Builds the PDF library's document and checks its encryption, so that every
// way a document fails to open reaches the user as one of two fixed texts:
// the library's failure codes become level-1 tk_exception objects, and the
// library never prints anything.
//
// Call it once the converter has set up the library (globalParams).
#pragma once

#include <memory>
#include <optional>
#include <string>

class PDFDoc;

// "The program cannot read PDF document. It might be corrupted or\ndoes not
// comply with Adobe PDF format."
extern const char *const pdf_cannot_read_message;
// "Incorrect password"
extern const char *const pdf_incorrect_password_message;

// Opens `file_name`, trying it as given, then in lower case, then in upper
// case (only regular files count; a FIFO never blocks). An absent password
// counts as empty; the library tries the owner password, then the user one.
// A password reaches the library only in the forms pdf_password_attempts
// gives for the document's security handler, tried in turn (the file is read
// once without a password first, to learn the handler); those copies are
// overwritten once the library is done with them, and none is ever traced.
//
// Returns the document, which the caller owns:
//   - opened (isOk() true) for a readable document, unencrypted (an "Encrypt"
//     entry that is not a dictionary counts as none) or authorised;
//   - not opened (isOk() false, getErrorCode() 1) when no form of the name
//     opens as a file; nothing is raised then.
// Raises tk_exception level 1:
//   - pdf_cannot_read_message: not a PDF, a table or catalog the library
//     cannot read even after repair, an "Encrypt" dictionary whose filter is
//     not "Standard" or is missing;
//   - pdf_incorrect_password_message: a wrong or missing password, or a
//     "Standard" encryption the library cannot handle (unknown version or
//     revision).
// Silences the library's diagnostics first (pdf_silence_library).
std::unique_ptr<PDFDoc> pdf_open_document(const std::string &file_name,
                                          const std::optional<std::string> &owner_password = std::nullopt,
                                          const std::optional<std::string> &user_password = std::nullopt);

// The revision ("R") of the document's encryption dictionary, as
// pdf_password_attempts takes it: 0 when the document has none or it cannot
// be read. Safe on any document the library constructed, opened or not.
int pdf_security_revision(PDFDoc &doc);
