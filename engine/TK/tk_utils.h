// Small toolkit utilities: file and folder tests, blank trimming, the
// program's own path, changing folder, and splitting at a delimiter.
// Internal misuse raises tk_mail_assertion; nothing else throws.
#pragma once

#include <string>
#include <vector>

// Modes of tk_is_file_exist.
constexpr int tk_access_read_write = 1;
constexpr int tk_access_read = 16384;   // any value other than 1 means read

// True when `path` is a regular file that opens for reading and writing
// (mode 1) or for reading (any other mode). Opens without blocking, so a FIFO
// or device never hangs; folders, missing and unopenable files give false.
bool tk_is_file_exist(const std::string &path, int mode);

// True when `path` names an existing folder one can enter. An empty path
// tests the program's own folder. Never changes the current folder.
bool tk_is_path_exist(const std::string &path);

// Without leading, trailing, or both kinds of blanks. Only ' ' counts: tabs
// and other white space stay.
std::string tk_ltrim(const std::string &text);
std::string tk_rtrim(const std::string &text);
std::string tk_trim(const std::string &text);

// The running program's full path (from /proc/self/exe); failure raises
// tk_mail_assertion ("tk_utils", 82).
std::string tk_get_exe_path();
// The program's folder, ending with "/".
std::string tk_get_exe_dir();

// Changes the process's current folder (the program's own folder when given
// an empty one) and remembers the previous one. Never changes back by itself.
class tk_dir_changer {
public:
    explicit tk_dir_changer(const std::string &folder);
    // Saves the current folder, then tries to enter `folder`; sets `changed`.
    void change(const std::string &folder);

    bool changed = true;     // whether the last change succeeded
    std::string saved_dir;   // the folder current before the change
};

// Cuts `text` at every `delim`. An empty text gives no items; otherwise every
// item is kept, empty ones included ("a,,b" -> 3 items, "a," -> 2, "," -> 2).
// A NUL character inside the text ends it.
std::vector<std::string> tk_split(const std::string &text, char delim);
