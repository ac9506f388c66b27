// The front end's small shared routines: message boxes of four kinds, the
// yes/no confirmation, the folder browser, the product's folder under the
// user's documents, the nesting wait cursor and the text form of a file size.
//
// Everything runs on the GUI thread. The boxes and the browser are modal and
// go through the seams of modal_ui.h, so tests answer them in the user's
// place. The only state kept is the wait-cursor count.
#pragma once

#include <QString>

#include <cstdint>

// The caption of every MsgBox: the application's title.
inline constexpr char ApplicationTitle[] = "Quorvin PDF to Excel";

// The kind of a message box. A value outside the four gives a plain box with
// an OK button and no icon.
enum TMsgKind : std::uint8_t {
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkQuestion = 3,  // OK and Cancel
};

// The buttons MsgBox reports.
inline constexpr int idOk = 1;
inline constexpr int idCancel = 2;

// Shows `text` (plain text, "\r\n" or "\n" between lines) in a modal box of
// `kind` captioned with ApplicationTitle; returns idOk or idCancel (Cancel
// and Escape on a question box).
int MsgBox(const QString &text, TMsgKind kind);

// Shows `text` with Yes and No (No the default) and the information icon;
// true only when the user answers Yes.
bool ConfirmBox(const QString &text, const QString &caption);

// Lets the user choose a folder. `folder` is preselected when it names an
// existing folder and is otherwise cleared; an existing one is made absolute.
// True when a folder was chosen: `folder` then holds it with one trailing
// "/" ("/" stays "/"). False when cancelled, `folder` as described above.
bool SelectFolder(const QString &title, QString &folder);

// `folder` with one trailing "/" added when it does not end in one.
QString WithTrailingSlash(const QString &folder);

// The product's folder "Quorvin PDF to Excel/" in the user's documents
// folder, with a trailing "/". The folder (and its parents) are created when
// missing; a failed creation is not reported, the path is returned anyway.
QString GetDocumentsFolder();

// The wait cursor for work the user has to wait for. Nested pairs keep it
// until the outermost pair ends. Every BeginBusy needs its EndBusy, also when
// the work fails: BusyScope pairs them.
void BeginBusy();
void EndBusy();

class BusyScope {
public:
    BusyScope() { BeginBusy(); }
    ~BusyScope() { EndBusy(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

// A size in bytes as the list shows it: below 1024 (negative sizes too) the
// integer and "B" ("512B"); otherwise the size in KB, MB or GB (powers of
// 1024) with the locale's separators and two decimals ("1,024.00 KB").
QString FormatFileSize(std::int64_t size);
