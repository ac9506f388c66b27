// The PDF kit: what the analysis gives for every kind of input, and working
// copies that other readers open without a password; never a word on the
// console.
#include "pdf_kit.h"

#include "frontend_test_support.h"
#include "pdf_fixtures.h"
#include "unwritable_folder.h"
#include "pdf_writer.h"
#include "run_process.h"

#include <PDFDoc.h>
#include <goo/GooString.h>

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

using frontendtest::qpdf_sees_no_encryption;
using frontendtest::unencrypted_title;
using testsupport::read_file;
using testsupport::temp_dir;
using testsupport::write_file;

namespace {

// The title written into every generated PDF; DecryptCopy reads it back from each unencrypted copy
// to show that the content survived.
const char *const title = "Quarterly figures";
const std::string user_pw = "user-pw";
const std::string owner_pw = "owner-pw";
const std::string wrong_pw = "not-the-password";
const std::string umlaut_pw = "p\xC3\xA4ss";   // "päss" as typed on a UTF-8 desktop
const std::string euro_quotes_pw = "\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D";   // "€“x”"
// The AES-256 handler reads the first 127 bytes of a password: the fixture's
// password is those bytes, and longer typed ones open it.
const std::string aes256_longest_pw(127, 'k');
// 128 bytes of 'k'. The AES-256 handler keeps only the first 127, which equal the fixture's
// password, so Aes256Password128Bytes expects the file to open.
const std::string long128_pw = aes256_longest_pw + "k";
// 127 'k' followed by 19,873 'z', 20,000 bytes in all. Only the leading 127 bytes count, and they
// are the fixture's password, so the file opens despite the long tail.
const std::string long20000_pw = aes256_longest_pw + std::string(20000 - 127, 'z');
// Spaces, double quotes, angle brackets, an apostrophe and non-ASCII UTF-8 bytes in one file name.
// It is used for a plain fixture, for an encrypted one (with ".encrypted.pdf" appended) and for a
// copy's destination.
const std::string odd_name = "Quarterly \"report\" <b>Z\xC3\xBCrich \xC3\xA9t\xC3\xA9 's.pdf";

// Converts UTF-8 bytes to a QString, the form the kit takes for every path and password in these
// tests.
QString q(const std::string &utf8) { return QString::fromStdString(utf8); }

// The arguments handed to qpdf_encrypt for one fixture. An empty user password gives an owner-only
// file, which the cases expect to open without any password.
struct Encryption {
    std::string user, owner;
    // Key length in bits: 40, 128 or 256 here. With aes false the cipher is RC4.
    int bits;
    bool aes;
};

// Made by `qpdf --encrypt` from "plain.pdf". qpdf stores a non-ASCII password
// of the older handlers in PDFDocEncoding, as readers expect it: Latin-1 for
// letters, codes of its own for the euro sign and curly quotes.
const std::map<std::string, Encryption> encrypted_fixtures = {
    {"rc4_40.pdf", {user_pw, owner_pw, 40, false}},
    {"rc4_128.pdf", {user_pw, owner_pw, 128, false}},
    {"aes_128.pdf", {user_pw, owner_pw, 128, true}},
    {"aes_256.pdf", {user_pw, owner_pw, 256, true}},
    {"rc4_128_owner_only.pdf", {"", owner_pw, 128, false}},
    {"aes_256_owner_only.pdf", {"", owner_pw, 256, true}},
    {"rc4_128_umlaut.pdf", {umlaut_pw, owner_pw, 128, false}},
    {"aes_128_umlaut.pdf", {umlaut_pw, owner_pw, 128, true}},
    {"rc4_40_euro.pdf", {euro_quotes_pw, owner_pw, 40, false}},
    {"aes_128_euro.pdf", {euro_quotes_pw, owner_pw, 128, true}},
    {"aes_256_long.pdf", {aes256_longest_pw, owner_pw, 256, true}},
    {odd_name + ".encrypted.pdf", {user_pw, owner_pw, 128, true}},
};

// Fixture files by name, each made when a test first asks for it (every test
// runs in a process of its own, which then makes only what it reads).
class Fixtures {
public:
    // The fixture's path; empty when it could not be made. A name no maker
    // knows stays a missing file.
    static std::string path(const std::string &name)
    {
        // One instance per test process, built on the first call, so all fixtures of that process
        // share a single temporary folder and cache.
        static Fixtures f;
        return f.get(name);
    }

private:
    // Each name is made at most once. A failed make is cached as false too, so it is not retried
    // and every later call returns an empty path.
    std::string get(const std::string &name)
    {
        auto it = made.find(name);
        // make runs before the emplace, so a recursive get inside make (as foreign_filter.pdf
        // does) can add its own entry first.
        if (it == made.end()) it = made.emplace(name, make(name)).first;
        // A name no branch of make knows still returns true, so the caller gets a path where
        // nothing exists; the MissingFile cases rely on this.
        return it->second ? dir.file(name) : std::string();
    }

    // Returns whether the fixture now exists. The branches that write a file fall through to the
    // final true; folder, pipe and derived fixtures report their own outcome.
    bool make(const std::string &name)
    {
        const std::string at = dir.file(name);
        const std::string plain = frontendtest::titled_pdf(title);
        // The odd name gets a byte-for-byte copy of the plain PDF, so only the name differs.
        if (name == "plain.pdf" || name == odd_name) {
            write_file(at, plain);
        } else if (name == "repairable.pdf") {
            // rfind finds the last "startxref\n", whose length is 10 bytes, so damage starts at
            // the first digit of the cross-reference offset. Overwriting it with "9999" leaves a
            // wrong offset that the reader has to repair.
            write_file(at, testsupport::damage_at(plain, plain.rfind("startxref\n") + 10, "9999"));
        } else if (name == "truncated.pdf") {
            write_file(at, testsupport::truncated(plain, 40));
        } else if (name == "header_at_1000.pdf") {
            // 1000 junk bytes, then the header, which still ends inside the first 1,024 bytes, so
            // HeaderWithinFirstKilobyte expects the file to open.
            write_file(at, std::string(1000, 'x') + plain);
        } else if (name == "header_at_1020.pdf") {
            // The header's last byte lies beyond the first 1,024.
            write_file(at, std::string(1020, 'x') + plain);
        } else if (name == "not_a_pdf.pdf") {
            write_file(at, "This is a plain text file.\nNothing more.\n");
        } else if (name == "empty.pdf") {
            // A zero-length file; EmptyFile expects it to be refused.
            write_file(at, "");
        } else if (name == "folder.pdf") {
            // A folder under a .pdf name; success depends on mkdir alone.
            return ::mkdir(at.c_str(), 0700) == 0;
        } else if (name == "pipe.pdf") {
            // Opening a FIFO for reading blocks until a writer appears, so FifoDoesNotBlock shows
            // that the kit never waits on one.
            return ::mkfifo(at.c_str(), 0600) == 0;
        } else if (name == "foreign_filter.pdf") {
            // A real encryption dictionary whose filter no reader knows (same
            // length, so the offsets stay right).
            const std::string source = get("rc4_128.pdf");
            if (source.empty()) return false;
            std::string foreign = read_file(source);
            // "/Filter /Standard" is 17 bytes (7 + 1 + 9), and "/Filter /Foobarxy" is 17 as well,
            // so replace(filter, 17, …) leaves every byte offset in the file unchanged.
            const size_t filter = foreign.find("/Filter /Standard");
            // Should qpdf spell the dictionary differently, no fixture is made and the test fails
            // with "could not make".
            if (filter == std::string::npos) return false;
            write_file(at, foreign.replace(filter, 17, "/Filter /Foobarxy"));
        } else if (const auto e = encrypted_fixtures.find(name); e != encrypted_fixtures.end()) {
            const std::string source = get("plain.pdf");
            return !source.empty() && testsupport::qpdf_encrypt(source, at, e->second.user, e->second.owner,
                                                                e->second.bits, e->second.aes);
        }
        return true;
    }

    temp_dir dir;
    // Fixture name mapped to whether making it succeeded.
    std::map<std::string, bool> made;
};

// Runs `call` and fails the test when anything reached either console stream.
template <typename Call>
auto silently(Call call)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The call runs between starting and reading the captures. Its result is returned even when an
    // expectation fails, so the test goes on to check it.
    const auto result = call();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    return result;
}

// Reads analysis item n as a std::string; every case here that has no analysis, or asks for an
// unknown number, expects "".
std::string item(const TQuickPDF0726 &kit, int n) { return kit.PdfAnalysisItem(n).toStdString(); }

struct AnalysisCase {
    const char *name;
    std::string file;
    std::string password;
    bool opens;
    // Checked only for cases that open; a refused file never reaches the item checks.
    bool encrypted;   // when it opens
};

// Googletest prints parameters with this, so a case shows its short name rather than a password of
// up to 20,000 bytes.
void PrintTo(const AnalysisCase &c, std::ostream *os) { *os << c.name; }

class Analyse : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(Analyse, GivesTheItemsOrNoResult)
{
    const AnalysisCase &c = GetParam();
    const std::string path = Fixtures::path(c.file);
    ASSERT_FALSE(path.empty()) << "could not make " << c.file;
    TQuickPDF0726 kit;
    // Wrapped in silently, so the kit writing anything to stdout or stderr fails the case even
    // when the result is right.
    const bool opened = silently([&] { return kit.PdfAnalyse(q(path), q(c.password)); });
    ASSERT_EQ(opened, c.opens);
    if (!opened) {
        // 1, 9 and 20 are the numbers of the three items; OnlyTheThreeItemsAndOnlyWhileAnalysed
        // probes the numbers next to them.
        EXPECT_EQ(item(kit, 1), "");
        EXPECT_EQ(item(kit, 9), "");
        EXPECT_EQ(item(kit, 20), "");
        return;
    }
    // The size is compared as a decimal string against what QFileInfo reports for the same path.
    EXPECT_EQ(item(kit, TQuickPDF0726::itemFileSize), std::to_string(QFileInfo(q(path)).size()));
    // Every fixture that opens comes from one titled PDF, so a single page is expected throughout.
    EXPECT_EQ(item(kit, TQuickPDF0726::itemPageCount), "1");
    EXPECT_EQ(item(kit, TQuickPDF0726::itemEncrypted), c.encrypted ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Analyse,
    ::testing::Values(
        AnalysisCase{"Plain", "plain.pdf", "", true, false},
        AnalysisCase{"PlainWithAnyPassword", "plain.pdf", wrong_pw, true, false},
        AnalysisCase{"OddFileName", odd_name, "", true, false},
        AnalysisCase{"RepairableDamage", "repairable.pdf", "", true, false},
        AnalysisCase{"Rc40User", "rc4_40.pdf", user_pw, true, true},
        AnalysisCase{"Rc40Owner", "rc4_40.pdf", owner_pw, true, true},
        AnalysisCase{"Rc40Wrong", "rc4_40.pdf", wrong_pw, false, true},
        AnalysisCase{"Rc40Empty", "rc4_40.pdf", "", false, true},
        AnalysisCase{"Rc4User", "rc4_128.pdf", user_pw, true, true},
        AnalysisCase{"Rc4Owner", "rc4_128.pdf", owner_pw, true, true},
        AnalysisCase{"Rc4Wrong", "rc4_128.pdf", wrong_pw, false, true},
        AnalysisCase{"Rc4Empty", "rc4_128.pdf", "", false, true},
        AnalysisCase{"Aes128User", "aes_128.pdf", user_pw, true, true},
        AnalysisCase{"Aes128Owner", "aes_128.pdf", owner_pw, true, true},
        AnalysisCase{"Aes128Wrong", "aes_128.pdf", wrong_pw, false, true},
        AnalysisCase{"Aes128Empty", "aes_128.pdf", "", false, true},
        AnalysisCase{"Aes256User", "aes_256.pdf", user_pw, true, true},
        AnalysisCase{"Aes256Owner", "aes_256.pdf", owner_pw, true, true},
        AnalysisCase{"Aes256Wrong", "aes_256.pdf", wrong_pw, false, true},
        AnalysisCase{"Aes256Empty", "aes_256.pdf", "", false, true},
        AnalysisCase{"Rc4OwnerOnlyEmpty", "rc4_128_owner_only.pdf", "", true, true},
        AnalysisCase{"Rc4OwnerOnlyOwner", "rc4_128_owner_only.pdf", owner_pw, true, true},
        AnalysisCase{"Aes256OwnerOnlyEmpty", "aes_256_owner_only.pdf", "", true, true},
        AnalysisCase{"Aes256OwnerOnlyOwner", "aes_256_owner_only.pdf", owner_pw, true, true},
        AnalysisCase{"Rc4Utf8Password", "rc4_128_umlaut.pdf", umlaut_pw, true, true},
        AnalysisCase{"Rc4Utf8PasswordWithoutUmlaut", "rc4_128_umlaut.pdf", "pass", false, true},
        AnalysisCase{"Aes128Utf8Password", "aes_128_umlaut.pdf", umlaut_pw, true, true},
        AnalysisCase{"Rc40Utf8PasswordBeyondLatin1", "rc4_40_euro.pdf", euro_quotes_pw, true, true},
        AnalysisCase{"Aes128Utf8PasswordBeyondLatin1", "aes_128_euro.pdf", euro_quotes_pw, true, true},
        AnalysisCase{"Aes256Password127Bytes", "aes_256_long.pdf", aes256_longest_pw, true, true},
        AnalysisCase{"Aes256Password128Bytes", "aes_256_long.pdf", long128_pw, true, true},
        AnalysisCase{"Aes256Password20000Bytes", "aes_256_long.pdf", long20000_pw, true, true},
        AnalysisCase{"Aes256PasswordOneByteShort", "aes_256_long.pdf", std::string(126, 'k'), false, true},
        AnalysisCase{"Aes256Wrong20000Bytes", "aes_256_long.pdf", std::string(20000, 'z'), false, true},
        AnalysisCase{"Aes256WrongInvalidUtf8", "aes_256.pdf", std::string(10000, '\xC3'), false, true},
        AnalysisCase{"Rc4Wrong20000Bytes", "rc4_128.pdf", std::string(20000, 'z'), false, true},
        AnalysisCase{"ForeignFilter", "foreign_filter.pdf", user_pw, false, true},
        AnalysisCase{"HeaderWithinFirstKilobyte", "header_at_1000.pdf", "", true, false},
        AnalysisCase{"HeaderEndsBeyondFirstKilobyte", "header_at_1020.pdf", "", false, false},
        AnalysisCase{"Truncated", "truncated.pdf", "", false, false},
        AnalysisCase{"NotAPdf", "not_a_pdf.pdf", "", false, false},
        AnalysisCase{"EmptyFile", "empty.pdf", "", false, false},
        AnalysisCase{"Folder", "folder.pdf", "", false, false},
        AnalysisCase{"FifoDoesNotBlock", "pipe.pdf", "", false, false},
        AnalysisCase{"MissingFile", "no_such_file.pdf", "", false, false}),
    frontendtest::NamedCase());

// The UTF-8 fixtures prove the retries in Latin-1 and in PDFDocEncoding: the
// library alone refuses the password as typed.
TEST(AnalyseFixtures, Utf8PasswordsOpenOnlyInAnotherForm)
{
    // The four fixtures whose user passwords hold non-ASCII bytes.
    for (const char *name : {"rc4_128_umlaut.pdf", "aes_128_umlaut.pdf", "rc4_40_euro.pdf", "aes_128_euro.pdf"}) {
        const std::string path = Fixtures::path(name);
        ASSERT_FALSE(path.empty()) << "could not make " << name;
        std::optional<GooString> typed;
        typed.emplace(encrypted_fixtures.at(name).user);
        // The typed UTF-8 bytes go unchanged to the library as both owner and user password; isOk
        // being false shows the kit's success needs the other encodings.
        PDFDoc doc(std::make_unique<GooString>(path), typed, typed);
        EXPECT_FALSE(doc.isOk()) << name;
    }
}

TEST(AnalysisItems, OnlyTheThreeItemsAndOnlyWhileAnalysed)
{
    TQuickPDF0726 kit;
    ASSERT_TRUE(kit.PdfAnalyse(q(Fixtures::path("plain.pdf")), QString()));
    // The numbers next to each real item, and a negative one, give "" even while an analysis is
    // held.
    for (int n : {0, 2, 8, 10, 19, 21, -1}) EXPECT_EQ(item(kit, n), "") << n;
    kit.PdfReleaseAnalysis();
    // After release the real items are empty as well.
    EXPECT_EQ(item(kit, 1), "");
    kit.PdfReleaseAnalysis();   // twice is harmless

    // A failed analysis leaves none behind, not the previous one.
    ASSERT_TRUE(kit.PdfAnalyse(q(Fixtures::path("plain.pdf")), QString()));
    // The failure must also discard the analysis made just before it.
    EXPECT_FALSE(kit.PdfAnalyse(q(Fixtures::path("no_such_file.pdf")), QString()));
    EXPECT_EQ(item(kit, 1), "");
    EXPECT_EQ(item(kit, 20), "");
}

TEST(AnalyseLargeFile, SizeBeyondThirtyTwoBits)
{
    temp_dir dir;
    const std::string path = dir.file("huge.pdf");
    // 5 << 30 = 5,368,709,120 bytes, past 2^32 = 4,294,967,296, so a size held in 32 bits would
    // come out wrong.
    const std::int64_t five_gib = std::int64_t(5) << 30;
    const std::int64_t size = frontendtest::write_sparse_pdf(path, frontendtest::titled_pdf(title), five_gib);
    // write_sparse_pdf returns the real size, which is then compared exactly below.
    ASSERT_GT(size, five_gib);
    TQuickPDF0726 kit;
    ASSERT_TRUE(silently([&] { return kit.PdfAnalyse(q(path), QString()); }));
    EXPECT_EQ(item(kit, TQuickPDF0726::itemFileSize), std::to_string(size));
    EXPECT_EQ(item(kit, TQuickPDF0726::itemPageCount), "1");
    EXPECT_EQ(item(kit, TQuickPDF0726::itemEncrypted), "0");
}

// Without a header in the first kilobyte the file is refused at once: the
// library alone reads its way through gigabytes of zeros for minutes.
TEST(AnalyseLargeFile, ZerosNamedPdfAreRefusedAtOnce)
{
    temp_dir dir;
    const std::string path = dir.file("zeros.pdf");
    // 2 << 30 bytes, 2 GiB of zeros with no header anywhere.
    ASSERT_TRUE(frontendtest::write_sparse_zeros(path, std::int64_t(2) << 30));
    TQuickPDF0726 kit;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(silently([&] { return kit.PdfAnalyse(q(path), QString()); }));
    // The copy is refused too and gives 0; both calls are timed together against the ten-second
    // bound below.
    EXPECT_EQ(silently([&] { return kit.PdfDecryptCopy(q(path), q(dir.file("copy.pdf")), QString()); }), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

struct CopyCase {
    const char *name;
    std::string file;
    std::string password;
    // Defaults to an ordinary name; OddFileNames overrides it with odd_name.
    std::string copy_name = "copy.pdf";
};

void PrintTo(const CopyCase &c, std::ostream *os) { *os << c.name; }

class DecryptCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DecryptCopy, WritesAPrivateUnencryptedCopy)
{
    const CopyCase &c = GetParam();
    const std::string source = Fixtures::path(c.file);
    ASSERT_FALSE(source.empty()) << "could not make " << c.file;
    temp_dir out;
    const std::string copy = out.file(c.copy_name);
    TQuickPDF0726 kit;
    // 1 means a copy was written; the refusal cases expect 0.
    EXPECT_EQ(silently([&] { return kit.PdfDecryptCopy(q(source), q(copy), q(c.password)); }),
              1);
    struct stat st {};
    // lstat does not follow links, so a symlink left at the destination would fail the S_ISREG
    // check.
    ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Masking with 07777 also keeps the setuid, setgid and sticky bits, so the mode must be
    // exactly owner read and write.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // qpdf checks independently of the kit; then the title is read without a password, and finally
    // the kit itself must see no encryption.
    EXPECT_TRUE(qpdf_sees_no_encryption(copy));
    EXPECT_EQ(unencrypted_title(copy), std::optional<std::string>(title));
    ASSERT_TRUE(kit.PdfAnalyse(q(copy), QString()));
    EXPECT_EQ(item(kit, TQuickPDF0726::itemEncrypted), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DecryptCopy,
    ::testing::Values(CopyCase{"Rc40User", "rc4_40.pdf", user_pw},
                      CopyCase{"Rc4User", "rc4_128.pdf", user_pw},
                      CopyCase{"Rc4Owner", "rc4_128.pdf", owner_pw},
                      CopyCase{"Aes128User", "aes_128.pdf", user_pw},
                      CopyCase{"Aes256User", "aes_256.pdf", user_pw},
                      CopyCase{"Aes256Owner", "aes_256.pdf", owner_pw},
                      CopyCase{"Rc4OwnerOnly", "rc4_128_owner_only.pdf", ""},
                      CopyCase{"Aes256OwnerOnly", "aes_256_owner_only.pdf", ""},
                      CopyCase{"Rc4Utf8Password", "rc4_128_umlaut.pdf", umlaut_pw},
                      CopyCase{"Aes128Utf8Password", "aes_128_umlaut.pdf", umlaut_pw},
                      CopyCase{"Rc40Utf8PasswordBeyondLatin1", "rc4_40_euro.pdf", euro_quotes_pw},
                      CopyCase{"Aes256Password128Bytes", "aes_256_long.pdf", long128_pw},
                      CopyCase{"Aes256Password20000Bytes", "aes_256_long.pdf", long20000_pw},
                      CopyCase{"OddFileNames", odd_name + ".encrypted.pdf", user_pw, odd_name},
                      CopyCase{"Unencrypted", "plain.pdf", ""}),
    frontendtest::NamedCase());

// Keeps files from growing beyond `bytes` while it lives; the signal the
// limit raises is ignored, so the write fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // limit back up.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // SIGXFSZ ends the process by default. Ignored, it lets the write that crosses the limit
        // fail with an error instead.
        saved_handler = ::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the limit first, then the signal action.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, saved_handler);
    }
    // Not copyable, so the saved state is restored only once.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved {};
    sighandler_t saved_handler = SIG_DFL;
};

struct RefusedCase {
    const char *name;
    std::string file;
    std::string password;
    // Prepares the destination in `dir` and returns it.
    std::function<std::string(const temp_dir &dir)> destination;
    // Checks what is left at the destination afterwards.
    std::function<void(const temp_dir &dir, const std::string &destination)> afterwards;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

// A destination that does not exist yet.
std::string fresh(const temp_dir &dir) { return dir.file("copy.pdf"); }

void nothing_there(const temp_dir &, const std::string &destination)
{
    struct stat st {};
    // lstat failing means no entry at all, not even a dangling link.
    EXPECT_NE(::lstat(destination.c_str(), &st), 0) << destination << " was left behind";
}

class DecryptCopyRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DecryptCopyRefused, GivesZeroAndLeavesNothing)
{
    const RefusedCase &c = GetParam();
    const std::string source = Fixtures::path(c.file);
    ASSERT_FALSE(source.empty()) << "could not make " << c.file;
    temp_dir dir;
    // The destination is prepared before the kit runs, so links and existing files are already in
    // place.
    const std::string destination = c.destination(dir);
    TQuickPDF0726 kit;
    EXPECT_EQ(silently([&] {
                  return kit.PdfDecryptCopy(q(source), q(destination), q(c.password));
              }),
              0);
    // Each case checks its own leftovers: no entry, or untouched contents.
    c.afterwards(dir, destination);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecryptCopyRefused,
    ::testing::Values(
        RefusedCase{"WrongPassword", "rc4_128.pdf", wrong_pw, fresh, nothing_there},
        RefusedCase{"OwnerOnlyWithWrongPassword", "aes_256_owner_only.pdf", wrong_pw, fresh, nothing_there},
        RefusedCase{"DamagedSource", "truncated.pdf", "", fresh, nothing_there},
        RefusedCase{"NotAPdf", "not_a_pdf.pdf", "", fresh, nothing_there},
        RefusedCase{"FolderSource", "folder.pdf", "", fresh, nothing_there},
        RefusedCase{"MissingSource", "no_such_file.pdf", "", fresh, nothing_there},
        RefusedCase{"ExistingDestinationKept", "aes_256.pdf", user_pw,
                    [](const temp_dir &dir) {
                        // An existing file at the destination; its contents must still be "keep
                        // me" afterwards.
                        write_file(dir.file("copy.pdf"), "keep me");
                        return dir.file("copy.pdf");
                    },
                    [](const temp_dir &, const std::string &destination) {
                        EXPECT_EQ(read_file(destination), "keep me");
                    }},
        RefusedCase{"LinkToNothingNotFollowed", "aes_256.pdf", user_pw,
                    [](const temp_dir &dir) {
                        ::symlink(dir.file("elsewhere.pdf").c_str(), dir.file("copy.pdf").c_str());
                        // The destination is a link to a file that does not exist.
                        return dir.file("copy.pdf");
                    },
                    [](const temp_dir &dir, const std::string &) {
                        // Writing through the link would have created elsewhere.pdf.
                        EXPECT_FALSE(QFileInfo::exists(q(dir.file("elsewhere.pdf"))));
                    }},
        RefusedCase{"LinkToFileNotFollowed", "aes_256.pdf", user_pw,
                    [](const temp_dir &dir) {
                        write_file(dir.file("elsewhere.pdf"), "keep me");
                        ::symlink(dir.file("elsewhere.pdf").c_str(), dir.file("copy.pdf").c_str());
                        return dir.file("copy.pdf");
                    },
                    [](const temp_dir &dir, const std::string &) {
                        // The link's target must keep its contents.
                        EXPECT_EQ(read_file(dir.file("elsewhere.pdf")), "keep me");
                    }},
        RefusedCase{"MissingFolder", "aes_256.pdf", user_pw,
                    [](const temp_dir &dir) { return dir.file("missing/copy.pdf"); }, nothing_there},
        RefusedCase{"FolderIsAFile", "aes_256.pdf", user_pw,
                    [](const temp_dir &dir) {
                        write_file(dir.file("file"), "");
                        // A regular file used as a folder in the path, so the destination cannot
                        // be created.
                        return dir.file("file/copy.pdf");
                    },
                    nothing_there}),
    frontendtest::NamedCase());

TEST(DecryptCopyFailure, UnwritableFolderGivesZero)
{
    const std::string source = Fixtures::path("aes_256.pdf");
    ASSERT_FALSE(source.empty());
    temp_dir dir;
    const frontendtest::unwritable_folder locked(dir.file("locked"));
    // Skipped rather than failed when no such folder can be made.
    if (!locked.ok()) GTEST_SKIP() << "no unwritable folder can be made here";
    const std::string copy = dir.file("locked/copy.pdf");
    TQuickPDF0726 kit;
    // Not wrapped in silently; only the result and the absence of a copy are checked.
    EXPECT_EQ(kit.PdfDecryptCopy(q(source), q(copy), q(user_pw)), 0);
    EXPECT_FALSE(QFileInfo::exists(q(copy)));
}

// A write that fails part-way (here: the file-size limit) leaves no partial
// copy behind.
TEST(DecryptCopyFailure, PartialCopyIsRemoved)
{
    const std::string source = Fixtures::path("aes_256.pdf");
    ASSERT_FALSE(source.empty());
    temp_dir dir;
    const std::string copy = dir.file("copy.pdf");
    TQuickPDF0726 kit;
    // -1 differs from both results the kit gives, so a leftover value would show.
    int result = -1;
    {
        // 256 bytes; the comment above names this limit as what makes the write fail part-way.
        const FileSizeLimit limit(256);
        result = kit.PdfDecryptCopy(q(source), q(copy), q(user_pw));
    }
    // Checked after the block, once the limit and the SIGXFSZ action have been restored.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(QFileInfo::exists(q(copy)));
}

}  // namespace
