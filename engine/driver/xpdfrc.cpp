/*
 * Reads the engine's xpdfrc. xpdfrc_candidates lists the paths to try, and xpdfrc_load hands the
 * whole text of the first regular file that opens to xpdfrc_parse. xpdfrc_parse updates a settings
 * record that starts from the struct's defaults. Later candidates are never merged in.
 */
#include "xpdfrc.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Splits a line into tokens at blanks and tabs; "..." groups blanks into one
// token, and a token starting with '#' ends the line.
std::vector<std::string> tokens_of(const std::string &line) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A '#' starts a comment only at a token's start; inside an unquoted token, or inside
        // quotes, it is kept as text.
        if (i >= n || line[i] == '#') break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') token += line[i++];
            // An unclosed quote runs to the line's end; after a closing quote, any text right
            // behind it starts a new token, so "a"b gives a and b.
            if (i < n) ++i;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') token += line[i++];
        }
        out.push_back(token);
    }
    return out;
}

// Any word other than yes or no leaves value untouched, so a bad argument keeps the earlier or
// default setting.
bool parse_yes_no(const std::string &word, bool &value) {
    if (word == "yes") value = true;
    else if (word == "no") value = false;
    else return false;
    return true;
}

}  // namespace

void xpdfrc_parse(const std::string &text, xpdfrc_settings &settings) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> t = tokens_of(line);
        // Needs exactly a keyword and one argument; a trailing comment adds no token, but a third
        // word drops the whole line.
        if (t.size() != 2) continue;
        const std::string &key = t[0], &arg = t[1];
        if (key == "textEncoding") {
            settings.text_encoding = arg;
        } else if (key == "textEOL") {
            if (arg == "unix" || arg == "dos" || arg == "mac") settings.text_eol = arg;
        } else if (key == "textKeepTinyChars") {
            parse_yes_no(arg, settings.keep_tiny_chars);
        } else if (key == "vectorAntialias") {
            parse_yes_no(arg, settings.vector_antialias);
        }
    }
}

std::vector<std::string> xpdfrc_candidates(const char *home, const std::string &exe_dir) {
    std::vector<std::string> out;
    if (home && *home) {
        std::string h = home;
        if (h.back() != '/') h += '/';
        out.push_back(h + "xpdfrc");
    } else {
        out.push_back("xpdfrc");
    }
    out.push_back(exe_dir + "xpdfrc");
    return out;
}

xpdfrc_settings xpdfrc_load(const std::vector<std::string> &candidates) {
    xpdfrc_settings settings;
    for (const std::string &path : candidates) {
        struct stat st {};
        // A FIFO or a device named xpdfrc must not hang or feed the reader.
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::ifstream f(path, std::ios::binary);
        if (!f) continue;
        std::ostringstream text;
        text << f.rdbuf();
        xpdfrc_parse(text.str(), settings);
        // Stops at the first file read, even when it set nothing.
        break;
    }
    return settings;
}
