/*
 * Makes a path absolute by joining it to the current folder and folding its text, then splits the
 * result into drive, folder, name and extension. full_path and set_ext then rebuild and adjust
 * those parts. An empty path falls back to the program's own path, with the name left empty.
 */
#include "tk_fname.h"

#include "tk_exception.h"
#include "tk_utils.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

bool tk_make_absolute(const std::string &path, std::string &absolute) {
    std::string joined;
    if (!path.empty() && path[0] == '/') {
        joined = path;
    } else {
        std::vector<char> buf(4096);
        // getcwd fails with ERANGE when the buffer is too short, so the buffer doubles until the
        // folder fits; any other error gives false.
        while (!getcwd(buf.data(), buf.size())) {
            if (errno != ERANGE) return false;
            buf.resize(buf.size() * 2);
        }
        joined = std::string(buf.data()) + "/" + path;
    }

    // Fold "." and ".." as text; symlinks are never looked at, since the
    // destination need not exist yet.
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= also visits the piece after the last separator, even an empty one: "/a/" yields "",
    // "a" and "".
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // ".." at the root is dropped: "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    absolute.clear();
    for (const auto &p : parts) absolute += "/" + p;
    // A trailing separator stays: "dir/" names a folder, not a file "dir".
    if (absolute.empty() || joined.back() == '/') absolute += "/";
    return true;
}

tk_fname::tk_fname(const std::string &path) { parse(path.c_str()); }

tk_fname::tk_fname(const char *path) { parse(path); }

void tk_fname::parse(const char *path) {
    if (!path) throw tk_mail_assertion("tk_fname.cpp", 28);
    const std::string given(path);
    std::string absolute;
    if (!given.empty()) {
        if (!tk_make_absolute(given, absolute)) throw tk_mail_assertion("tk_fname.cpp", 36);
    } else {
        absolute = tk_get_exe_path();
    }

    // An absolute POSIX path starts with "/", so this test does not match here.
    drive = absolute.size() >= 2 && absolute[1] == ':' ? absolute.substr(0, 2) : std::string();
    const std::string rest = absolute.substr(drive.size());
    const size_t sep = rest.find_last_of('/');
    dir = sep == std::string::npos ? std::string() : rest.substr(0, sep + 1);
    const std::string file = rest.substr(dir.size());
    // The last dot wins: "r.tar.gz" gives ext ".gz" and name "r.tar". ".profile" gives ext
    // ".profile" and an empty name.
    const size_t dot = file.find_last_of('.');
    ext = dot == std::string::npos ? std::string() : file.substr(dot);
    // For the program's own path the name stays empty, but ext still holds its value.
    name = given.empty() ? std::string() : file.substr(0, file.size() - ext.size());
}

std::string tk_fname::full_path() const {
    std::string path;
    if (!drive.empty()) path = drive;
    path += dir;
    if (dir.empty() || dir.back() != '/') path += '/';
    path += name;
    if (!ext.empty() && ext[0] != '.') path += '.';
    path += ext;
    return path;
}

std::string tk_fname::drive_dir() const { return drive + dir; }

void tk_fname::set_ext(const std::string &text) {
    ext = !text.empty() && text[0] != '.' ? "." + text : text;
}
