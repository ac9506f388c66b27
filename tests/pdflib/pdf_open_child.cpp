// Opens one PDF in a process of its own, printing nothing, so that a test can
// prove nothing reaches the console and nothing aborts. The exit code tells
// the outcome:
//   0 opened, 10 not opened (no such file), 11 the cannot-read message,
//   12 "Incorrect password", 13 anything else raised.
//
//   pdf_open_child <file> [password]   (the password goes as owner and user)
#include "pdf_open.h"
#include "tk_exception.h"

#include <GlobalParams.h>
#include <PDFDoc.h>

#include <cstring>
#include <optional>
#include <string>

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) return 99;
    // Neither silenced nor quiet here: opening must silence the library itself.
    globalParams = std::make_unique<GlobalParams>();
    std::optional<std::string> password;
    if (argc == 3) password = argv[2];
    int outcome = 0;
    try {
        const auto doc = pdf_open_document(argv[1], password, password);
        outcome = doc->isOk() ? 0 : 10;
    } catch (const tk_exception &e) {
        if (e.message == pdf_cannot_read_message)
            outcome = 11;
        else if (e.message == pdf_incorrect_password_message)
            outcome = 12;
        else
            outcome = 13;
    }
    globalParams.reset();
    return outcome;
}
