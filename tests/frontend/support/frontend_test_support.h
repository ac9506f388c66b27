// Small helpers for any front-end test, header-only and light (GoogleTest and
// Qt Core), so that even the tests that do not link the scripted fakes can
// use them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <string>

namespace frontendtest {

// Names each case of a parameterised test after its `name`.
struct NamedCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return info.param.name;
    }
};

// The whole of a file; none when it cannot be opened, so that a test can
// tell a missing file from an empty one.
inline std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// Replaces a file's contents with `bytes`; false when they were not all
// written.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace frontendtest
