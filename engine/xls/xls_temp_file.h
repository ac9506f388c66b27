// The temporary file a workbook is written to before it replaces its
// destination: ".<name>.XXXXXX" in the destination's folder, private (0600)
// while it is written.
//
// commit() gives it the destination's permission bits (and, when the process
// runs as root, its owner and group; set-user and set-group bits only when
// the owner stays the same), or for a new destination the mode creating it
// would give (0666 less the umask), then renames it over the destination.
// Destroying an uncommitted file removes it.
//
// Interruption: while the file exists, each of the ending signals that
// stop a run from outside it (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF) removes
// it and then ends the process as the signal's default action would; so
// does a SIGPIPE from a write to a reader that is gone. A SIGXFSZ the
// process raises itself by passing its file-size limit is let through,
// so the write fails (EFBIG) and the caller's failure path removes the file.
// A signal the process ignores, or handles itself, is left as it is. The
// path the handler removes is prepared before the file exists; the handler
// only calls async-signal-safe functions.
//
// One file at a time is guarded (the engine writes one workbook); a second
// one made while the first lives is not removed on a signal. One thread.
#pragma once

#include <string>

class xls_temp_file {
public:
    // `destination` names the file to replace (a link already resolved);
    // nothing is made when no file can be created in its folder.
    explicit xls_temp_file(const std::string &destination);
    ~xls_temp_file();
    xls_temp_file(const xls_temp_file &) = delete;
    xls_temp_file &operator=(const xls_temp_file &) = delete;

    bool created() const { return !name_.empty(); }
    const std::string &path() const { return name_; }

    // Sets the mode (see above) and renames the file over the destination.
    // False, with the file still in place for the destructor to remove, when
    // either step fails.
    bool commit();
    // The same for a destination that must not exist: the file gets the mode
    // a new file gets and takes the destination's name only when nothing of
    // that name exists (a link included), at once; false otherwise.
    bool commit_new();

    // Whether commit() could put a file in place of `destination` (a link
    // already resolved): a temporary file can be made in its folder (one is
    // made and removed at once) and, in a folder with the sticky bit, the
    // process may replace an existing file there (it owns the file or the
    // folder, or runs as root).
    static bool can_replace(const std::string &destination);

private:
    // Renames the file to the destination (replacing or not) and stops
    // guarding it; false, with the file in place, when the rename fails.
    bool move_into_place(bool replace);

    std::string destination_;
    std::string name_;   // empty when not made, or once committed
    bool guarded_ = false;
};
