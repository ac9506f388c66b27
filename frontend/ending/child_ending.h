// The front end's children (the busy window, the converter) never outlive it.
//
// A child started through TieToFrontEnd asks the kernel for SIGTERM when the
// front end dies, however it dies (SIGKILL, a crash); one whose front end is
// already gone by the time it starts ends at once. The child starts with
// SIGTERM at its default action and unblocked, whatever the front end has.
// EndChildNow ends a child the front end still has, for the ways out that
// bypass the child's owner.
#pragma once

#include <QtGlobal>

#include <chrono>

class QProcess;

// Call before starting `child`.
void TieToFrontEnd(QProcess &child);

// Ends the process `pid` if it is still a child of this process (a number the
// system has since given to another process is never signalled): SIGTERM,
// then SIGKILL once `grace` has passed; returns once it has ended and been
// reaped. Nothing happens for a child that has already ended, beyond reaping.
void EndChildNow(qint64 pid, std::chrono::milliseconds grace);
