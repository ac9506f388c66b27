// File-name handling: splits a path into drive, folder, name and extension
// and rebuilds it.
//
// POSIX form: the path is made absolute lexically (the current folder joined
// with the name, "." and ".." folded as text, no symlink resolution), "/" is
// the only separator and there is never a drive (`drive` stays empty, since an
// absolute path starts with "/"). There is no length limit.
#pragma once

#include <string>

class tk_fname {
public:
    // Parses `path`. An empty path stands for the running program's own path,
    // whose name part is then left empty.
    explicit tk_fname(const std::string &path);
    // As above; a null name raises tk_mail_assertion ("tk_fname", 28).
    explicit tk_fname(const char *path);

    // Fills the four parts from `path`. A null name raises ("tk_fname", 28);
    // a name that cannot be made absolute (the current folder cannot be
    // read) raises ("tk_fname", 36).
    void parse(const char *path);

    // drive + dir (+ "/" when dir does not end with one) + name + ext (with a
    // dot put before it when missing).
    std::string full_path() const;
    // drive followed by dir: the folder, ending with its separator.
    std::string drive_dir() const;
    // "xls" and ".xls" both give ".xls"; "" removes the extension.
    void set_ext(const std::string &text);

    std::string ext;    // the extension with its leading dot, or empty
    std::string drive;  // a drive letter and colon, or empty (always, here)
    std::string name;   // the file name without its extension
    std::string dir;    // the folder, with the separator that ends it
};

// The lexical absolute form of `path` against the current folder; false when
// the current folder cannot be read. A trailing "/" is kept.
bool tk_make_absolute(const std::string &path, std::string &absolute);
