#include "engine_runner.h"

#include "child_ending.h"
#include "exit_cleanup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace {

constexpr int pollMilliseconds = 100;

// Waits up to `limit` for the child to end, reading its output and processing
// events every poll, and no longer than `stop` allows. True when it has ended.
bool pollUntilEnded(QProcess &process, QByteArray &output, std::chrono::milliseconds limit,
                    const StopRequest &stop = nullptr)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        process.waitForFinished(pollMilliseconds);
        output += process.readAll();
        QCoreApplication::processEvents();
        // An event handler may have seen the child end; waitForFinished then
        // returns false at once, so the state decides.
        if (process.state() == QProcess::NotRunning)
            return true;
        if (elapsed.elapsed() >= limit.count() || (stop && stop()))
            return false;
    }
}

// What identifies a file's content as it was: a workbook rewritten in place
// keeps its inode but not its times.
struct FileStamp {
    bool isFile = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

FileStamp stampOf(const QString &path)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.isFile = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFile(const FileStamp &a, const FileStamp &b)
{
    return a.isFile == b.isFile && a.device == b.device && a.inode == b.inode && a.size == b.size
           && sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

}  // namespace

CapturedRun RunCaptured(const QString &program, const QStringList &arguments, const RunLimits &limits,
                        const StopRequest &stop)
{
    CapturedRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    TieToFrontEnd(process);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        run.startError = process.errorString();
        return run;
    }
    const ExitCleanup endAtExit([pid = process.processId(), grace = limits.grace] { EndChildNow(pid, grace); });

    QByteArray output;
    const bool timedOut = !pollUntilEnded(process, output, limits.timeout, stop);
    if (timedOut) {
        process.terminate();
        if (!pollUntilEnded(process, output, limits.grace)) {
            process.kill();
            process.waitForFinished(-1);
        }
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        run.ending = CapturedRun::Ending::Signalled;
        run.signal = process.exitCode();  // Qt keeps the signal number there
    } else {
        run.ending = CapturedRun::Ending::Exited;
        run.exitCode = process.exitCode();
    }
    if (timedOut) {
        // An engine that ends itself cleanly on SIGTERM still did not finish.
        run.ending = CapturedRun::Ending::TimedOut;
        run.exitCode = -1;
    }
    output += process.readAll();
    run.output = QString::fromUtf8(output);
    return run;
}

EngineRun RunEngine(const EngineCommand &command, const RunLimits &limits, const StopRequest &stop)
{
    QCoreApplication::processEvents();
    const FileStamp before = stampOf(command.targetPath);
    EngineRun run;
    run.captured = RunCaptured(command.program, command.arguments, limits, stop);
    const FileStamp after = stampOf(command.targetPath);
    run.workbookWritten = after.isFile && !sameFile(before, after);
    return run;
}
