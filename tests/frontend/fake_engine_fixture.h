// Test fixture for runs of the fake engine: a private folder with the fake
// engine written into it as the batch writes the real one, and the script
// that tells the fake engine what to do.
#pragma once

#include "engine_extract.h"
#include "frontend_test_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Writes the fake engine's script: one command a line.
inline bool WriteFakeEngineScript(const QString &path, const QStringList &lines)
{
    return frontendtest::writeBytes(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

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
        qputenv("FAKE_ENGINE_SCRIPT", QFile::encodeName(path("script")));
        setScript({});
    }
    void TearDown() override { qunsetenv("FAKE_ENGINE_SCRIPT"); }

    QString path(const QString &name) const { return folder.filePath(name); }

    void setScript(const QStringList &lines) const { ASSERT_TRUE(WriteFakeEngineScript(path("script"), lines)); }

    static QList<QByteArray> fields(const QString &file) { return RecordedFields(file); }

    QTemporaryDir folder;
    QString enginePath;
};
