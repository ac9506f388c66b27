// Test fixture for runs of the fake engine: a private folder with the fake
// engine written into it as the batch writes the real one, and the script
// that tells the fake engine what to do.
#pragma once

#include "engine_extract.h"
#include "frontend_test_support.h"
#include "scoped_env.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The fake engine's script at `path`. FAKE_ENGINE_SCRIPT names it only while
// the object lives, so that no later test runs an earlier test's script.
class FakeEngineScript {
public:
    explicit FakeEngineScript(const QString &path)
        : path_(path), variable_("FAKE_ENGINE_SCRIPT", QFile::encodeName(path).constData())
    {
    }

    // One command a line.
    bool set(const QStringList &lines) const
    {
        return frontendtest::writeBytes(path_, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

private:
    QString path_;
    testsupport::ScopedEnv variable_;
};

// The NUL-ended fields of a file the fake engine's `record` wrote.
inline QList<QByteArray> RecordedFields(const QString &file)
{
    QList<QByteArray> parts = frontendtest::readBytes(file).value_or(QByteArray()).split('\0');
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const ExtractResult extracted = ExtractResource(QStringLiteral(FAKE_ENGINE), folder.path());
        ASSERT_TRUE(extracted.ok) << extracted.error.toStdString();
        enginePath = extracted.enginePath;
        setScript({});
    }

    QString path(const QString &name) const { return folder.filePath(name); }

    void setScript(const QStringList &lines) const { ASSERT_TRUE(engineScript.set(lines)); }

    static QList<QByteArray> fields(const QString &file) { return RecordedFields(file); }

    QTemporaryDir folder;
    const FakeEngineScript engineScript{folder.filePath(QStringLiteral("script"))};
    QString enginePath;
};
