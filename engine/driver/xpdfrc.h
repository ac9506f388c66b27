// The few settings of the PDF library's configuration file "xpdfrc" that the
// engine honours. Poppler reads no such file, so this is our own reader.
//
// Only the keywords textEncoding, textEOL, textKeepTinyChars and
// vectorAntialias are understood; every other line is ignored. Nothing a
// keyword names is ever opened, included or run.
#pragma once

#include <string>
#include <vector>

struct xpdfrc_settings {
    std::string text_encoding = "Latin1";
    std::string text_eol;                 // "unix", "dos" or "mac"; empty = library default
    bool keep_tiny_chars = false;
    bool vector_antialias = true;
};

// Applies the keywords of one file's text to `settings`, in file order (a later
// line wins). Malformed lines and unknown keywords are skipped.
void xpdfrc_parse(const std::string &text, xpdfrc_settings &settings);

// Where the file is looked for, in order: $HOME/xpdfrc (./xpdfrc when HOME is
// unset), then beside the executable. `exe_dir` ends with a separator.
std::vector<std::string> xpdfrc_candidates(const char *home, const std::string &exe_dir);

// Reads the first candidate that opens as a regular file; defaults otherwise.
xpdfrc_settings xpdfrc_load(const std::vector<std::string> &candidates);
