// The engine's arguments as the engine receives them, for every mix of the
// table option, awkward passwords and page ranges; and no password on any
// command line.
#include "engine_command.h"
#include "engine_runner.h"
#include "engine_verdict.h"
#include "fake_engine_fixture.h"

#include <string>
#include <tuple>

namespace {

struct PasswordCase {
    const char *name;
    QString password;
};

const PasswordCase passwords[] = {
    {"none", QString()},
    {"quote", QStringLiteral("a\"b")},
    {"backslash_last", QStringLiteral("ends\\")},
    {"blank", QStringLiteral("x y")},
    // Not a plain "-x": the test program's own path, on its command line,
    // may hold that (a folder named "build-x11").
    {"dash_first", QStringLiteral("-pw!")},
};

struct RangeCase {
    const char *name;
    QString range;
};

const RangeCase ranges[] = {
    {"all", QString()},
    {"one_to_two", QStringLiteral("1-2")},
    {"letters", QStringLiteral("abc")},
};

void PrintTo(const PasswordCase &c, std::ostream *os) { *os << c.name; }
void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }

using ArgvParam = std::tuple<bool, PasswordCase, RangeCase>;

class EngineArgv : public FakeEngineTest, public ::testing::WithParamInterface<ArgvParam> {};

TEST_P(EngineArgv, ArriveAsBuiltWithoutThePassword)
{
    const auto &[graphics, password, range] = GetParam();
    setScript({QStringLiteral("record ") + path("rec")});
    EngineJob job;
    // File names with blanks, quotes, backslashes and a leading dash stay one
    // argument each, like the password and the range.
    job.sourcePath = path("in dir/-r \"q\" \\.pdf");
    job.targetPath = path("out dir/-r \"q\" \\.xls");
    job.password = password.password;
    job.sourceIsWorkingCopy = !password.password.isEmpty();
    job.graphics = graphics;
    job.pageRange = range.range;
    ASSERT_TRUE(CanRunWithoutPassword(job));

    const EngineRun run = RunEngine(BuildEngineCommand(enginePath, job));
    ASSERT_EQ(run.captured.ending, CapturedRun::Ending::Exited);

    QList<QByteArray> expected = {QFile::encodeName(enginePath),
                                  QFile::encodeName(QStringLiteral("--dest=") + job.targetPath),
                                  "--pswd=",
                                  QFile::encodeName(QStringLiteral("--src=") + job.sourcePath)};
    if (!graphics) expected << "--no_graph";
    expected << QStringLiteral("--pages=").toUtf8() + range.range.toUtf8();
    EXPECT_EQ(fields(path("rec.argv")), expected);
    EXPECT_EQ(fields(path("rec.cmdline")), expected);
    if (!password.password.isEmpty()) {
        // The test folder's random name may hold a short password by
        // chance: look for it only outside that name.
        const QByteArray secret = password.password.toUtf8();
        const QByteArray folderName = QFile::encodeName(path(QString()));
        const auto withoutFolder = [&](const QList<QByteArray> &f) {
            return f.join('\0').replace(folderName, QByteArray());
        };
        EXPECT_FALSE(withoutFolder(fields(path("rec.cmdline"))).contains(secret));
        const QList<QByteArray> parent = fields(path("rec.parent"));
        ASSERT_FALSE(parent.isEmpty());
        EXPECT_FALSE(withoutFolder(parent).contains(secret));
    }
}

std::string argvCaseName(const ::testing::TestParamInfo<ArgvParam> &info)
{
    return std::string(std::get<0>(info.param) ? "tables_" : "no_tables_") + std::get<1>(info.param).name
           + "_" + std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Mixes, EngineArgv,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(passwords),
                                            ::testing::ValuesIn(ranges)),
                         argvCaseName);

// A protected row whose working copy is missing would need its password on
// the command line: it is failed without a run.
TEST(EngineCommand, ProtectedDocumentWithoutWorkingCopyIsNotRun)
{
    EngineJob job;
    job.password = QStringLiteral("secret");
    job.sourceIsWorkingCopy = false;
    EXPECT_FALSE(CanRunWithoutPassword(job));
    job.password.clear();
    EXPECT_TRUE(CanRunWithoutPassword(job));

    const RowVerdict verdict = UnpreparedDocumentVerdict();
    EXPECT_FALSE(verdict.succeeded);
    EXPECT_EQ(verdict.status, "Failed");
    EXPECT_EQ(verdict.image, 0);
    EXPECT_FALSE(verdict.keepTargetPath);
    EXPECT_EQ(verdict.boxText,
              "Error Message: \r\n\r\nThe protected document could not be prepared for conversion.");
}

}  // namespace
