// The engine written out of the front end's resource: a fresh, private,
// executable copy of the built engine, whatever was left under its name.
#include "engine_extract.h"
#include "engine_resource.h"
#include "frontend_test_support.h"
#include "unwritable_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using frontendtest::readBytes;
using frontendtest::writeBytes;

// Each test gets an empty private folder, the path the engine is expected at inside it, and a
// victim path outside it for links to point to. entries() also lists hidden and system entries, so
// a stray scratch copy would show.
class EngineExtraction : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitEngineResource()); }
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir(scratch.path()).mkdir("private"));
        folder = scratch.filePath("private");
        target = folder + "/quorvinconv";
        victim = scratch.filePath("victim");
    }
    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir scratch;
    QString folder, target, victim;
};

// What is left under the engine's name before extraction: nothing, an old file, a link to another
// file, or a link to a file that does not exist.
enum class Left { Nothing, StaleFile, LinkToFile, DanglingLink };

void PrintTo(Left left, std::ostream *os)
{
    // Indexed by the enumerator's value, so the order must follow Left's declaration.
    const char *names[] = {"Nothing", "StaleFile", "LinkToFile", "DanglingLink"};
    *os << names[static_cast<int>(left)];
}

class EngineExtractionOver : public EngineExtraction, public ::testing::WithParamInterface<Left> {};

TEST_P(EngineExtractionOver, WritesAFreshPrivateCopy)
{
    const QByteArray victimBytes = "someone else's file";
    switch (GetParam()) {
    case Left::Nothing: break;
    case Left::StaleFile:
        ASSERT_TRUE(writeBytes(target, "an engine of another build"));
        // Given 0755 so that the expected 0700 proves the mode is set anew rather than kept from
        // the stale file.
        ASSERT_EQ(::chmod(QFile::encodeName(target), 0755), 0);
        break;
    case Left::LinkToFile:
        ASSERT_TRUE(writeBytes(victim, victimBytes));
        // Writing through this link would change victim, which must keep its bytes.
        ASSERT_EQ(::symlink(QFile::encodeName(victim), QFile::encodeName(target)), 0);
        break;
    case Left::DanglingLink:
        // Following this link would create victim, which must stay absent.
        ASSERT_EQ(::symlink(QFile::encodeName(victim), QFile::encodeName(target)), 0);
        break;
    }

    const ExtractResult result = ExtractResource(EngineResourcePath(), folder);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.enginePath, target);

    struct stat st;
    // lstat, not stat: a link left in place reports itself and fails S_ISREG, even if the file it
    // points to was written.
    ASSERT_EQ(::lstat(QFile::encodeName(target), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Only the owner may read, write and run the copy; the 07777 mask keeps setuid, setgid and
    // sticky bits in the comparison.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    const QByteArray built = readBytes(QStringLiteral(QUORVINCONV)).value_or(QByteArray());
    // An empty read of the built engine fails here, so an empty copy cannot match it.
    ASSERT_GT(built.size(), 0);
    EXPECT_TRUE(readBytes(target) == built) << "the copy differs from the built engine";
    // Exactly one entry: no scratch copy remains beside the engine.
    EXPECT_EQ(entries(), QStringList{"quorvinconv"});
    if (GetParam() == Left::LinkToFile) {
        EXPECT_EQ(readBytes(victim), victimBytes);
    }
    if (GetParam() == Left::DanglingLink) {
        EXPECT_FALSE(QFile::exists(victim));
    }
}

INSTANTIATE_TEST_SUITE_P(Leftovers, EngineExtractionOver,
                         ::testing::Values(Left::Nothing, Left::StaleFile, Left::LinkToFile, Left::DanglingLink),
                         [](const ::testing::TestParamInfo<Left> &info) { return ::testing::PrintToString(info.param); });

// A folder that cannot take the engine, or a missing image: the failure is
// reported and nothing is left behind.
TEST_F(EngineExtraction, FailuresAreReported)
{
    EXPECT_EQ(CoreFileCorruptMessage(), "Core file corrupt, Please re-install this application.");

    // Extraction does not create an absent folder.
    const ExtractResult missingFolder = ExtractResource(EngineResourcePath(), scratch.filePath("absent"));
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.error.isEmpty());
    EXPECT_FALSE(QFile::exists(scratch.filePath("absent")));

    ASSERT_TRUE(writeBytes(scratch.filePath("plain"), "not a folder"));
    // A plain file where the folder should be also fails.
    EXPECT_FALSE(ExtractResource(EngineResourcePath(), scratch.filePath("plain")).ok);

    // A folder under the engine's name cannot be replaced: it must survive with its contents, and
    // nothing else may appear beside it.
    ASSERT_TRUE(QDir(folder).mkpath("quorvinconv/inside"));
    const ExtractResult overFolder = ExtractResource(EngineResourcePath(), folder);
    EXPECT_FALSE(overFolder.ok);
    EXPECT_EQ(entries(), QStringList{"quorvinconv"}) << "the scratch copy was left behind";
    EXPECT_TRUE(QDir(folder + "/quorvinconv/inside").exists());

    ASSERT_TRUE(QDir(folder + "/quorvinconv").removeRecursively());
    // An unknown resource name fails and leaves the folder empty.
    EXPECT_FALSE(ExtractResource(":/NO-SUCH-RESOURCE", folder).ok);
    EXPECT_TRUE(entries().isEmpty());
}

// A folder the front end may not write to.
TEST_F(EngineExtraction, UnwritableFolderIsReported)
{
    const frontendtest::unwritable_folder locked(QFile::encodeName(folder).toStdString());
    // Without a locked folder the check would prove nothing, so the test is skipped.
    if (!locked.ok()) GTEST_SKIP() << "no unwritable folder can be made here";
    EXPECT_FALSE(ExtractResource(EngineResourcePath(), folder).ok);
    EXPECT_TRUE(entries().isEmpty());
}

}  // namespace
