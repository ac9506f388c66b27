// The private temporary folder: made on first need and private, one sub-folder
// per working copy, cleared without following links, gone with its owner.
#include "temp_folder.h"

#include "frontend_test_support.h"
#include "pdf_fixtures.h"
#include "pdf_kit.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "scoped_env.h"
#include "unwritable_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using testsupport::read_file;
using testsupport::temp_dir;
using testsupport::write_file;

namespace {

// Makes flock fail as on a file system without it (see below).
bool flockFails = false;

}  // namespace

// A fake flock for this test program: the system call itself unless told to fail.
extern "C" int flock(int fd, int operation) noexcept
{
    // While set, the fake fails the way a file system without flock does: it returns -1 with
    // ENOLCK.
    if (flockFails) {
        errno = ENOLCK;
        return -1;
    }
    // Goes straight to the system call, because calling flock here would reach this same function
    // again.
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

// Every folder the tests look for begins with this text; folders_under and the name pattern below
// both depend on it.
const QString folderPrefix = QStringLiteral("{6CFF257C-443C-49E1-86D4-BDA59EE5E383}-");

std::string s(const QString &text) { return text.toStdString(); }

// Permission bits of `path` itself (a link is not followed); -1 when absent.
int mode_of(const QString &path)
{
    // Uses lstat, so a link reports its own mode. The mask keeps the permission bits together with
    // the setuid, setgid and sticky bits.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Our folders under `base`.
QStringList folders_under(const QString &base)
{
    QStringList ours;
    // Hidden and system entries are listed too, so a file or a link bearing our name counts as
    // well as a folder.
    for (const QString &name : QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                     QDir::NoDotAndDotDot))
        if (name.startsWith(folderPrefix)) ours << name;
    return ours;
}

QStringList entries_of(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(TempFolder, MadeOnFirstNeedPrivateAndNamed)
{
    const QString base = QDir::tempPath();
    ASSERT_FALSE(base.isEmpty());
    PrivateTempFolder folder;
    // With no argument the folder lives under QDir::tempPath().
    EXPECT_EQ(folder.tempPath(), base);
    EXPECT_TRUE(folder.tempPathUsable());
    // Building the object makes nothing; the folder appears only on the first path() call. The
    // check assumes no folder of ours was already there.
    EXPECT_TRUE(folders_under(base).isEmpty()) << "made before it was needed";

    const QString path = folder.path();
    // The name is base, slash, prefix and exactly six letters or digits; a five-character suffix
    // is what the NotOurName case below uses.
    const QRegularExpression named(
        "^" + QRegularExpression::escape(base + "/" + folderPrefix) + "[A-Za-z0-9]{6}$");
    EXPECT_TRUE(named.match(path).hasMatch()) << s(path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(mode_of(path), 0700);
    // A second path() call returns the same folder and makes no new one, as the count of one
    // confirms.
    EXPECT_EQ(folder.path(), path);
    EXPECT_EQ(folders_under(base).size(), 1);

    // Another front end gets a folder of its own.
    PrivateTempFolder other;
    EXPECT_NE(other.path(), path);
    // The engine path is the folder's own path plus a fixed file name, so each front end has its
    // own engine.
    EXPECT_EQ(other.enginePath(), other.path() + "/quorvinconv");
}

TEST(TempFolder, EachWorkingCopyGetsItsOwnSubFolder)
{
    // Two protected "report.pdf" from two folders, told apart by their titles.
    temp_dir sources;
    ::mkdir(sources.file("a").c_str(), 0700);
    ::mkdir(sources.file("b").c_str(), 0700);
    for (const char *which : {"a", "b"}) {
        // plain.pdf is overwritten for each title and then encrypted into a/ or b/, giving two
        // different files with the same name.
        write_file(sources.file("plain.pdf"), frontendtest::titled_pdf(std::string("Report ") + which));
        ASSERT_TRUE(testsupport::qpdf_encrypt(sources.file("plain.pdf"), sources.file(std::string(which) + "/report.pdf"),
                                              "", "owner-pw", 256, true));
    }
    const QString sourceA = QString::fromStdString(sources.file("a/report.pdf"));
    const QString sourceB = QString::fromStdString(sources.file("b/report.pdf"));

    PrivateTempFolder folder;
    // The same file name from two folders must not map to the same working copy.
    const QString copyA = folder.workingCopyPath(sourceA);
    const QString copyB = folder.workingCopyPath(sourceB);
    ASSERT_FALSE(copyA.isEmpty());
    ASSERT_FALSE(copyB.isEmpty());
    EXPECT_NE(copyA, copyB);
    for (const QString &copy : {copyA, copyB}) {
        const QFileInfo info(copy);
        EXPECT_EQ(info.fileName(), "report.pdf");
        EXPECT_FALSE(info.exists()) << "the path is handed out, the copy is not made";
        // The copy's parent is a sub-folder directly inside the private folder, made with mode
        // 0700 when the path is handed out.
        EXPECT_EQ(QFileInfo(info.path()).path(), folder.path());
        EXPECT_EQ(mode_of(info.path()), 0700);
    }

    TQuickPDF0726 kit;
    // Here PdfDecryptCopy returns 1 once it has written the decrypted copy to the handed-out path.
    ASSERT_EQ(kit.PdfDecryptCopy(sourceA, copyA, QString()), 1);
    ASSERT_EQ(kit.PdfDecryptCopy(sourceB, copyB, QString()), 1);
    EXPECT_EQ(mode_of(copyA), 0600);
    EXPECT_EQ(mode_of(copyB), 0600);
    // The titles show that each copy came from its own source and that neither replaced the other.
    EXPECT_EQ(frontendtest::unencrypted_title(s(copyA)), std::optional<std::string>("Report a"));
    EXPECT_EQ(frontendtest::unencrypted_title(s(copyB)), std::optional<std::string>("Report b"));
}

TEST(TempFolder, NoWorkingCopyPathWithoutAFileName)
{
    PrivateTempFolder folder;
    EXPECT_EQ(folder.workingCopyPath(QString()), QString());
    // A path that ends in a slash has no file name, so it gets an empty result too.
    EXPECT_EQ(folder.workingCopyPath("/some/folder/"), QString());
}

TEST(TempFolder, ClearingRemovesEverythingAndFollowsNoLink)
{
    temp_dir outside;
    write_file(outside.file("precious.pdf"), "precious");
    ::mkdir(outside.file("shelf").c_str(), 0700);
    write_file(outside.file("shelf/kept.pdf"), "kept");

    PrivateTempFolder folder;
    const std::string root = s(folder.path());
    ASSERT_FALSE(root.empty());
    write_file(s(folder.enginePath()), "engine");   // no dot in its name
    write_file(root + "/a.pdf", "a");
    write_file(root + "/.hidden", "h");
    write_file(s(folder.workingCopyPath("/x/report.pdf")), "copy");
    ::mkdir((root + "/sub").c_str(), 0700);
    ::mkdir((root + "/sub/inner").c_str(), 0500);
    write_file(root + "/sub/file", "f");
    // Links to a file and to a folder outside: clear must remove the links themselves and leave
    // their targets alone.
    ASSERT_EQ(::symlink(outside.file("precious.pdf").c_str(), (root + "/link.pdf").c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("shelf").c_str(), (root + "/shelf").c_str()), 0);
    // A FIFO sits among the entries; opening it for reading would wait for a writer, so clear must
    // delete it without reading it.
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);

    folder.clear();
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    // Only the lock file survives, because the folder is still held while it lives.
    EXPECT_EQ(entries_of(folder.path()), QStringList{"lock"});
    EXPECT_EQ(read_file(outside.file("precious.pdf")), "precious");
    EXPECT_EQ(read_file(outside.file("shelf/kept.pdf")), "kept");

    // The folder serves on after a clear.
    const QString again = folder.workingCopyPath("/y/other.pdf");
    EXPECT_FALSE(again.isEmpty());
    EXPECT_TRUE(QFileInfo(QFileInfo(again).path()).isDir());
}

TEST(TempFolder, GoneWithItsOwner)
{
    temp_dir outside;
    write_file(outside.file("precious.pdf"), "precious");
    QString path;
    {
        PrivateTempFolder folder;
        // The path is kept so the folder can be checked once the object has been destroyed at the
        // closing brace.
        path = folder.path();
        write_file(s(folder.enginePath()), "engine");
        write_file(s(folder.workingCopyPath("/x/report.pdf")), "copy");
        ASSERT_EQ(::symlink(outside.file("precious.pdf").c_str(), s(path + "/link.pdf").c_str()), 0);
    }
    // Destruction removes the folder, its engine file, its copy and its link, without following
    // the link.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(folders_under(QDir::tempPath()).isEmpty());
    EXPECT_EQ(read_file(outside.file("precious.pdf")), "precious");
}

TEST(TempFolder, NothingMadeWhenNeverNeeded)
{
    {
        PrivateTempFolder folder;
        // Clearing a folder that was never made must not make it.
        folder.clear();
    }
    EXPECT_TRUE(folders_under(QDir::tempPath()).isEmpty());
}

TEST(TempFolder, HoldsTheLockOfItsFolderWhileItLives)
{
    QString path;
    {
        PrivateTempFolder folder;
        path = folder.path();
        const QString lock = path + "/lock";
        EXPECT_EQ(mode_of(lock), 0600);
        // A second open gets its own open file description, and flock locks belong to
        // descriptions, so the non-blocking lock fails even within this process while the folder
        // holds the lock.
        const int other = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "nobody holds the lock";
        ::close(other);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Why the lock of a folder just made cannot be held.
enum class LockFails {
    NoFlock,           // a file system without flock
    NoDescriptorLeft,  // the folder cannot be opened
};

struct LocklessCase {
    const char *name;
    LockFails why;
};

// Every descriptor the process may still open, taken while it lives.
class DescriptorsUsedUp {
public:
    // Saves the limit, lowers the soft limit to at most 256 so the loop ends quickly, then
    // duplicates stderr until fcntl fails, leaving no descriptor free.
    DescriptorsUsedUp()
    {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        struct rlimit fewer = before_;
        fewer.rlim_cur = std::min<rlim_t>(before_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &fewer);
        for (int fd; (fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) >= 0;) taken_.push_back(fd);
    }
    // Frees the descriptors before restoring the saved limit.
    ~DescriptorsUsedUp()
    {
        for (const int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before_);
    }
    // Copying is deleted so that each descriptor is closed only once.
    DescriptorsUsedUp(const DescriptorsUsedUp &) = delete;
    DescriptorsUsedUp &operator=(const DescriptorsUsedUp &) = delete;

private:
    struct rlimit before_ {};
    std::vector<int> taken_;
};

void PrintTo(const LocklessCase &c, std::ostream *os) { *os << c.name; }

class FolderWithoutItsLock : public ::testing::TestWithParam<LocklessCase> {};

// The folder is made lazily, so the failure is forced only around the path() call that creates it.
TEST_P(FolderWithoutItsLock, IsNotMadeAndNothingIsLeft)
{
    temp_dir base;
    PrivateTempFolder folder(QString::fromStdString(base.path()));
    QString path;
    if (GetParam().why == LockFails::NoFlock) {
        // Cleared right after the call, because the fake flock applies to the whole test program.
        flockFails = true;
        path = folder.path();
        flockFails = false;
    } else {
        // Scoped to this branch, so the descriptors are back before the checks below.
        const DescriptorsUsedUp usedUp;
        path = folder.path();
    }
    // A folder whose lock cannot be taken is not handed out, and nothing is left in base: the
    // folder made for it is removed again.
    EXPECT_EQ(path, QString());
    EXPECT_EQ(entries_of(QString::fromStdString(base.path())), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Start, FolderWithoutItsLock,
                         ::testing::Values(LocklessCase{"NoFlock", LockFails::NoFlock},
                                           LocklessCase{"NoDescriptorLeft", LockFails::NoDescriptorLeft}),
                         frontendtest::NamedCase());

// What a start finds under the temporary path, and whether it goes.
enum class Found {
    LockFree,         // a killed front end's folder: a lock file nobody holds
    Lockless,         // a killed front end's folder that has no lock file yet
    HeldByAFrontEnd,  // the folder of a front end still running
    OtherUsers,       // a folder (and its lock) of another user
    Link,             // a link of our name to a lock-free folder of ours elsewhere
    NotOurName,       // a lock-free folder whose suffix is not mkdtemp's
    File,             // a file of our name
};

// removed says whether removeStaleFolders should delete the entry of our name.
struct StaleCase {
    const char *name;
    Found found;
    bool removed;
};

void PrintTo(const StaleCase &c, std::ostream *os) { *os << c.name; }

class StaleFolders : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleFolders, OnlyOursWithAFreeLockGo)
{
    const StaleCase &c = GetParam();
    temp_dir base, elsewhere;
    // The five-character suffix makes the NotOurName case fail the mkdtemp-shaped name that the
    // other cases match.
    const std::string name = s(folderPrefix) + (c.found == Found::NotOurName ? "abc12" : "abc123");
    const std::string entry = base.file(name);
    // The folder the entry is, or leads to, with a working copy and a link out
    // of it.
    const std::string folder = c.found == Found::Link ? elsewhere.file("folder") : entry;
    write_file(elsewhere.file("precious.pdf"), "precious");
    // Kept in an optional so that a live front end holds its folder in base during the scan, until
    // the test ends.
    std::optional<PrivateTempFolder> running;
    if (c.found == Found::HeldByAFrontEnd) {
        running.emplace(QString::fromStdString(base.path()));
        // Asking for a working copy makes the running front end's folder, its lock and one
        // sub-folder.
        ASSERT_FALSE(running->workingCopyPath("/x/held.pdf").isEmpty());
    } else if (c.found == Found::File) {
        write_file(entry, "a file");
    } else {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // Each stale folder holds a working-copy sub-folder and a link out, so removal is seen to
        // delete the copy without following the link.
        ASSERT_EQ(::mkdir((folder + "/copy-aaaaaa").c_str(), 0700), 0);
        write_file(folder + "/copy-aaaaaa/report.pdf", "decrypted");
        ASSERT_EQ(::symlink(elsewhere.file("precious.pdf").c_str(), (folder + "/link.pdf").c_str()), 0);
        if (c.found != Found::Lockless)
            write_file(folder + "/lock", "");
        if (c.found == Found::Link) {
            ASSERT_EQ(::symlink(folder.c_str(), entry.c_str()), 0);
        }
        if (c.found == Found::OtherUsers) {
            // Changing ownership needs root, so elsewhere this case is skipped.
            if (::geteuid() != 0)
                GTEST_SKIP() << "only root can give a folder to another user";
            for (const std::string &owned : {folder, folder + "/lock", folder + "/copy-aaaaaa",
                                             folder + "/copy-aaaaaa/report.pdf"}) {
                // lchown changes the entries themselves, handing each to a user and group other
                // than the test's.
                ASSERT_EQ(::lchown(owned.c_str(), 65534, 65534), 0) << owned;
            }
        }
    }
    const QStringList before = folders_under(QString::fromStdString(base.path()));
    // Exactly one entry of our name exists before the scan, so the result compares against a
    // single, known entry.
    ASSERT_EQ(before.size(), 1);

    // Uses the same base. Because the folder is made lazily, starting adds none of its own to what
    // folders_under sees afterwards.
    PrivateTempFolder starting(QString::fromStdString(base.path()));
    starting.removeStaleFolders();

    EXPECT_EQ(folders_under(QString::fromStdString(base.path())), c.removed ? QStringList() : before);
    // In every case the file reached through a link must survive.
    EXPECT_EQ(read_file(elsewhere.file("precious.pdf")), "precious");
    if (c.found == Found::Link) {
        // The linked folder's contents stay intact: removing a link must not empty its target.
        EXPECT_EQ(read_file(folder + "/copy-aaaaaa/report.pdf"), "decrypted");
    }
    if (running) {
        // The running front end keeps exactly its lock file and its one working-copy sub-folder.
        EXPECT_EQ(entries_of(running->path()).size(), 2) << "the running front end's lock and copy";
    }
}

INSTANTIATE_TEST_SUITE_P(Start, StaleFolders,
                         ::testing::Values(StaleCase{"LockNobodyHolds", Found::LockFree, true},
                                           StaleCase{"WithoutALock", Found::Lockless, true},
                                           StaleCase{"HeldByARunningFrontEnd", Found::HeldByAFrontEnd, false},
                                           StaleCase{"OfAnotherUser", Found::OtherUsers, false},
                                           StaleCase{"ReachedThroughALink", Found::Link, false},
                                           StaleCase{"NotOurName", Found::NotOurName, false},
                                           StaleCase{"AFileOfOurName", Found::File, false}),
                         frontendtest::NamedCase());

// A lock held by another process keeps its folder, as one held in this
// process does.
TEST(TempFolder, StaleFolderHeldByAnotherProcessIsKept)
{
    temp_dir base;
    const std::string folder = base.file(s(folderPrefix) + "Zz0099");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    write_file(folder + "/lock", "");
    // One process from the lock to its end: the shell opens the lock, flock(1)
    // locks what the shell opened, and sleep takes the shell's place.
    QProcess holder;
    // $0 is the lock path, given as the argument after the script, so the shell opens exactly that
    // file.
    holder.start("sh", {"-c", "exec 9<>\"$0\" && flock 9 && echo held && exec sleep 30",
                        QString::fromStdString(folder + "/lock")});
    // Waiting for "held" makes sure the lock is taken before the scan starts.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput(), "held\n");
    // A temporary object whose scan runs while the other process still holds the lock.
    PrivateTempFolder(QString::fromStdString(base.path())).removeStaleFolders();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
    // The lock goes with the killed process, so the next scan finds it free and removes the
    // folder.
    holder.kill();
    holder.waitForFinished();
    PrivateTempFolder(QString::fromStdString(base.path())).removeStaleFolders();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
}

TEST(TempFolder, TheMessageForAnUnusableTempPath)
{
    // The exact text that is reported when the temporary path cannot be used.
    EXPECT_STREQ(PrivateTempFolder::invalidTempPathMessage, "GetTempPath: Invalid temp path");
}

// A temporary path that cannot be used: nothing is made anywhere, and every
// path handed out is empty.
void expect_unusable(PrivateTempFolder &folder)
{
    EXPECT_FALSE(folder.tempPathUsable());
    EXPECT_EQ(folder.path(), QString());
    EXPECT_EQ(folder.workingCopyPath("/x/report.pdf"), QString());
    EXPECT_EQ(folder.enginePath(), QString());
    // Clear is called last so it also runs on an unusable folder; the callers then check that
    // nothing was made.
    folder.clear();
}

class UnusableTempPath : public ::testing::TestWithParam<const char *> {};

TEST_P(UnusableTempPath, IsReportedAndNothingIsMade)
{
    temp_dir dir;
    write_file(dir.file("a-file"), "");
    const std::string param = GetParam();
    // A parameter that starts with "@" names an entry inside dir: "@missing" does not exist and
    // "@a-file" is a plain file. The others, empty and relative, are used as given.
    const QString base = param.empty() || param[0] != '@' ? QString::fromStdString(param)
                                                          : QString::fromStdString(dir.file(param.substr(1)));
    PrivateTempFolder folder(base);
    expect_unusable(folder);
    // The root and the current folder are checked because an empty or relative base could
    // otherwise be read against one of them.
    EXPECT_TRUE(folders_under("/").isEmpty());
    EXPECT_TRUE(folders_under(QDir::currentPath()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Paths, UnusableTempPath,
                         ::testing::Values("", "relative/tmp", "@missing", "@a-file"));

TEST(TempFolder, TmpdirThatDoesNotExistIsUnusable)
{
    temp_dir dir;
    // TMPDIR names a path that does not exist, and tempPath() then reports an empty path rather
    // than some other folder.
    const testsupport::ScopedEnv gone("TMPDIR", dir.file("gone").c_str());
    PrivateTempFolder folder;
    EXPECT_EQ(folder.tempPath(), QString());
    expect_unusable(folder);
}

TEST(TempFolder, UnwritableTempPathIsUnusable)
{
    temp_dir dir;
    const frontendtest::unwritable_folder locked(dir.file("locked"));
    // Skipped when the helper cannot produce a folder that is truly unwritable.
    if (!locked.ok()) GTEST_SKIP() << "no unwritable folder can be made here";
    PrivateTempFolder folder(QString::fromStdString(dir.file("locked")));
    expect_unusable(folder);
}

}  // namespace
