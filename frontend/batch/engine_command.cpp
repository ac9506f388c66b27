/*
 * Decides whether a batch row may run without giving the engine a password, and builds the
 * engine's argument vector, in which --pswd= stays empty.
 */
#include "engine_command.h"

bool CanRunWithoutPassword(const EngineJob &job)
{
    // A row may run when it has no password, or when its source is already the unencrypted working
    // copy.
    return job.password.isEmpty() || job.sourceIsWorkingCopy;
}

EngineCommand BuildEngineCommand(const QString &enginePath, const EngineJob &job)
{
    EngineCommand command;
    command.program = enginePath;
    command.targetPath = job.targetPath;
    command.arguments << QStringLiteral("--dest=") + job.targetPath
                      << QStringLiteral("--pswd=")
                      << QStringLiteral("--src=") + job.sourcePath;
    if (!job.graphics)
        command.arguments << QStringLiteral("--no_graph");
    command.arguments << QStringLiteral("--pages=") + job.pageRange;
    return command;
}
