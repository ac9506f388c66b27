// The private temporary folder of one running front end: the decrypted working
// copies and the converter live there, out of reach of other users and of
// other front ends (the user's temporary path is often shared by everyone).
//
// The folder is made on first need with mkdtemp under the user's temporary
// path, mode 0700, named "{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-" and a
// random suffix. Each working copy gets a new sub-folder of its own that keeps
// the source's file name, so two "report.pdf" from two folders never meet.
// Clearing deletes everything inside, links as links (their targets are never
// touched); the object's end removes the folder, and so does the process's
// exit when the object's end never comes (ExitCleanup).
//
// For the folder's whole life its owner holds an advisory lock (flock) on the
// file "lock" inside it. A front end that was killed leaves its folder behind
// with the lock free: removeStaleFolders(), at the next start, removes such
// folders.
//
// Paths are absolute, without a trailing "/". One thread.
#pragma once

#include "exit_cleanup.h"

#include <QString>

#include <memory>

class PrivateTempFolder {
public:
    // The error text for a temporary path that cannot be used.
    static const char *const invalidTempPathMessage;   // "GetTempPath: Invalid temp path"

    // Reads the user's temporary path now (QDir::tempPath(), that is TMPDIR
    // or "/tmp"); `tempPath` replaces it. Creates nothing.
    PrivateTempFolder();
    explicit PrivateTempFolder(const QString &tempPath);
    // Clears and removes the folder when it was made.
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;

    // False when the temporary path is empty (QDir::tempPath() gives that for
    // a TMPDIR that does not exist), not a folder, or not one this user can
    // create entries in: the caller shows invalidTempPathMessage then.
    bool tempPathUsable() const;

    // The user's temporary path as read at construction.
    const QString &tempPath() const { return base; }

    // The folder, made now when it does not exist yet; empty when it cannot
    // be made (the temporary path is unusable) or its lock cannot be held (no
    // flock on that file system): a folder made without its lock is removed
    // at once.
    QString path();

    // A path for the working copy of `sourcePath`: the source's file name in
    // a sub-folder made for it alone (mode 0700). Nothing exists at that path
    // yet; the caller creates the file exclusively, mode 0600. Empty when the
    // folders cannot be made or `sourcePath` names no file.
    QString workingCopyPath(const QString &sourcePath);

    // Where the converter is written: EngineFileName() in the folder, which is
    // made now. Nothing is written there; a batch creates the file afresh
    // after clear(). Empty when the folder cannot be made.
    QString enginePath();

    // Deletes every entry of the folder (files with or without a dot, working
    // copies with their sub-folders, links) without following links, but the
    // lock; the folder itself stays. Failures are ignored. Nothing happens
    // before the folder was made.
    void clear();

    // Removes, with everything inside and without following links, the
    // folders of this name pattern directly under the temporary path that
    // belong to this user and whose lock nobody holds: those of front ends
    // that were killed, also before they made their lock.
    // An entry that is a link, or a folder or lock of another user, is never
    // touched. Failures are ignored.
    void removeStaleFolders() const;

private:
    void remove();

    QString base;
    QString folder;   // empty until made
    int lockFd = -1;  // the lock held on folder/lock while the folder lives
    std::unique_ptr<ExitCleanup> removalAtExit;
};
