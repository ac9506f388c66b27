// Where a batch starts the converter from.
//
// The converter is written into the private temporary folder. Where that
// folder's file system forbids running programs (mounted noexec), the same
// bytes go into an anonymous memory file, sealed against change, and the
// converter runs from there: nothing more is put on disk, and the memory file
// lives as long as this object. When neither place allows running programs,
// the converter cannot run at all and the batch tells the user once.
//
// A converter run from the memory file sees its own path as that file's
// ("/memfd:quorvinconv (deleted)"), not as a file in the private folder. One
// thread.
#pragma once

#include <QString>

class EngineLaunch {
public:
    // `writtenEngine`: the converter as ExtractResource wrote it. Without
    // `memoryAllowed` (for tests) only the written file is tried.
    explicit EngineLaunch(const QString &writtenEngine, bool memoryAllowed = true);
    ~EngineLaunch();
    EngineLaunch(const EngineLaunch &) = delete;
    EngineLaunch &operator=(const EngineLaunch &) = delete;

    // False when the converter can be run from nowhere.
    bool ok() const { return !program_.isEmpty(); }
    // The path to start: the written file, or the memory file as
    // "/proc/self/fd/N", which this process and the children it starts both
    // resolve to the memory file. Empty when !ok().
    const QString &program() const { return program_; }

private:
    QString program_;
    int memoryFd_ = -1;
};

// The one box of a batch whose converter cannot run: it names the user's
// temporary folder `tempFolder` and says that it must allow running programs.
QString EngineCannotRunMessage(const QString &tempFolder);
