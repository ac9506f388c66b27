// Opening documents: every kind of input gives the document or exactly one of
// the engine's two messages, and nothing of the library reaches the console.
#include "pdf_open.h"

#include "pdf_silent_error.h"
#include "pdf_writer.h"
#include "run_process.h"
#include "tk_exception.h"
#include "tk_trace.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <goo/GooString.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

using testsupport::pdf_writer;
using testsupport::read_file;
using testsupport::write_file;

namespace {

// Written as the Info /Title of every fixture made from plain_pdf and compared with what the open
// reads back, so each case that opens checks the contents as well as the open itself.
const char *const title = "Quarterly figures";
// Given to qpdf as the user password of the files that have one, and passed by the cases named
// User and by OpenDamaged's child.
const char *const user_pw = "user-pw";
const char *const owner_pw = "owner-pw";
const std::string hex32(64, 'a');   // a 32-byte O or U string, as hexadecimal

// Builds a one-page file with one line of Helvetica text and an Info dictionary. trailer_extra is
// appended after /Info in the trailer. A non-empty encrypt_body becomes an object of its own that
// the trailer names as /Encrypt. For example, plain_pdf("", "42") yields a trailer "/Encrypt N 0
// R" whose object N is just the number 42.
std::string plain_pdf(const std::string &trailer_extra = "", const std::string &encrypt_body = "") {
    pdf_writer w;
    testsupport::pdf_page page;
    page.content = "BT /F1 12 Tf 72 700 Td (Hello) Tj ET";
    page.fonts["F1"] = "Helvetica";
    w.add_page(page);
    const int info = w.add_object("<< /Title " + testsupport::pdf_literal(title) + " >>");
    std::string extra = "/Info " + std::to_string(info) + " 0 R " + trailer_extra;
    // With no encrypt_body there is neither /Encrypt nor /ID, unless trailer_extra supplies one,
    // as encrypt_number.pdf does with a direct integer.
    if (!encrypt_body.empty()) {
        const int encrypt = w.add_object(encrypt_body);
        // The standard security handler mixes the first /ID string into its key, so the hand-made
        // encryption dictionaries need an ID to reach the password check.
        extra += " /Encrypt " + std::to_string(encrypt) + " 0 R /ID [<00112233445566778899aabbccddeeff> "
                 "<00112233445566778899aabbccddeeff>]";
    }
    w.set_trailer_extra(extra);
    return w.bytes();
}

// Fills in the entries the standard handler reads besides those given: /O and /U both get the same
// 32 bytes, and /P gets -4.
std::string standard_dict(const std::string &entries) {
    return "<< " + entries + " /O <" + hex32 + "> /U <" + hex32 + "> /P -4 >>";
}

// Fixture files by name, made once for the whole program.
class fixtures {
public:
    // The function-local static builds the fixtures on the first call only. Both parameterised
    // suites, OpenTrace and OpenDamaged share the same files, which live in one temporary folder
    // until the program ends.
    static fixtures &get() {
        static fixtures f;
        return f;
    }
    // Only joins the name to the folder. "no_such_file.pdf" is never written, which is what the
    // MissingFile case relies on.
    std::string path(const std::string &name) const { return dir.file(name); }
    const std::string &folder() const { return dir.path(); }

private:
    // plain.pdf is written first because every damaged variant is cut from its bytes, and qpdf
    // reads it as the source of the encrypted files.
    fixtures() {
        const std::string plain = plain_pdf();
        write_file(path("plain.pdf"), plain);

        // Damage the library repairs by scanning the file.
        const size_t startxref = plain.rfind("startxref\n") + 10;
        write_file(path("broken_startxref.pdf"), testsupport::damage_at(plain, startxref, "9999"));
        // Inserts 12 bytes after the 15th byte. Every offset the file records is then 12 bytes
        // short of its object.
        write_file(path("shifted_offsets.pdf"), plain.substr(0, 15) + "%%padding%%\n" + plain.substr(15));
        // Start of the cross-reference table. The search text needs "0 " after the newline, so it
        // cannot match the "startxref" line, which is followed by a byte offset.
        const size_t table = plain.rfind("xref\n0 ");
        // Drops the table but keeps the trailer and startxref, whose offset now points into the
        // trailer.
        write_file(path("no_xref_table.pdf"), plain.substr(0, table) + plain.substr(plain.rfind("trailer")));

        // Damage nothing can repair.
        write_file(path("not_a_pdf.pdf"), "This is a plain text file.\nNothing more.\n");
        write_file(path("empty.pdf"), "");
        write_file(path("truncated.pdf"), plain.substr(0, 40));
        // Keeps only the header and the objects, with no table, trailer or startxref left to
        // rebuild from.
        write_file(path("no_xref_no_trailer.pdf"), plain.substr(0, table));
        // A valid header followed by 3000 copies of one high byte, with no objects in it.
        write_file(path("binary_noise.pdf"), std::string("%PDF-1.4\n") + std::string(3000, '\x9c'));

        // "Encrypt" entries that are no dictionary.
        write_file(path("encrypt_number.pdf"), plain_pdf("/Encrypt 5"));
        write_file(path("encrypt_array.pdf"), plain_pdf("/Encrypt [1 2 3]"));
        // An indirect /Encrypt whose object is the number 42, also expected to open as
        // unencrypted.
        write_file(path("encrypt_ref_to_number.pdf"), plain_pdf("", "42"));

        // Hand-made encryption dictionaries.
        write_file(path("foreign_filter.pdf"),
                   plain_pdf("", standard_dict("/Filter /FooBar /V 2 /R 3 /Length 128")));
        // No /Filter at all. The case expects the cannot-read message.
        write_file(path("no_filter.pdf"), plain_pdf("", standard_dict("/V 1 /R 2")));
        // These hand-made standard dictionaries (R7, V9, and no /O and /U) expect the password
        // message rather than the cannot-read one, even when a password is given.
        write_file(path("standard_r7.pdf"), plain_pdf("", standard_dict("/Filter /Standard /V 2 /R 7 /Length 128")));
        write_file(path("standard_v9.pdf"), plain_pdf("", standard_dict("/Filter /Standard /V 9 /R 3")));
        write_file(path("standard_no_keys.pdf"), plain_pdf("", "<< /Filter /Standard /V 1 /R 2 /P -4 >>"));
        // Crypt filters are declared, but strings and streams use /Identity, so the content stays
        // readable and the case expects the file to open without a password.
        write_file(path("standard_identity.pdf"),
                   plain_pdf("", standard_dict("/Filter /Standard /V 4 /R 4 /Length 128 /CF << /StdCF << /CFM /V2 "
                                               "/Length 16 >> >> /StmF /Identity /StrF /Identity")));

        // Encrypted by qpdf.
        const std::string source = path("plain.pdf");
        // Key length in bits and whether qpdf uses AES rather than RC4.
        struct method {
            const char *name;
            int bits;
            bool aes;
        };
        // Makes two files per method, eight in all. One has user-pw as its user password and the
        // other an empty one. The owner password is owner-pw in every file.
        for (const method m : {method{"rc4_40", 40, false}, method{"rc4_128", 128, false},
                               method{"aes_128", 128, true}, method{"aes_256", 256, true}}) {
            const std::string name = std::string(m.name);
            // Records qpdf_encrypt's result per file name, so SetUp can stop a case whose file was
            // never made instead of reporting a wrong outcome.
            encrypted[name + ".pdf"] =
                testsupport::qpdf_encrypt(source, path(name + ".pdf"), user_pw, owner_pw, m.bits, m.aes);
            encrypted[name + "_empty_user.pdf"] =
                testsupport::qpdf_encrypt(source, path(name + "_empty_user.pdf"), "", owner_pw, m.bits, m.aes);
        }
        // A real encryption dictionary whose filter is renamed (same length,
        // so the offsets stay right).
        std::string renamed = read_file(path("rc4_128.pdf"));
        // "/Filter /Standard" and "/Filter /Foobarxy" are both 17 bytes long, so the
        // cross-reference offsets still match. If the text is not found, the copy is written
        // unchanged.
        const size_t at = renamed.find("/Filter /Standard");
        if (at != std::string::npos) renamed.replace(at, 17, "/Filter /Foobarxy");
        write_file(path("rc4_128_foreign_filter.pdf"), renamed);
    }

public:
    // Holds only the qpdf-made files, keyed like "aes_256.pdf". For any other file, SetUp's lookup
    // misses and the case runs unconditionally.
    std::map<std::string, bool> encrypted;   // whether qpdf made each file

private:
    // Owns the temporary folder. Because it lives in the static instance, the files stay for the
    // whole program.
    testsupport::temp_dir dir;
};

// The numbers are the child's exit codes. SilentInAProcessOfItsOwn casts the expected outcome to
// compare it, and OpenByName uses 0 and 10 literally.
enum class outcome { opened = 0, not_opened = 10, cannot_read = 11, incorrect_password = 12 };

// Outcomes are compared by name so a failure prints readable words. "?" covers values outside the
// enumeration.
const char *outcome_name(outcome o) {
    switch (o) {
    case outcome::opened: return "opened";
    case outcome::not_opened: return "not opened";
    case outcome::cannot_read: return "cannot read";
    case outcome::incorrect_password: return "incorrect password";
    }
    return "?";
}

struct open_case {
    const char *name;
    const char *file;
    // nullopt passes no password at all. That is distinct from the empty string: Rc4Empty expects
    // the password message, while Rc4EmptyUserEmpty opens.
    std::optional<std::string> password;   // passed as owner and user password
    outcome expected;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const open_case &c, std::ostream *os) { *os << c.name; }

// The early return makes repeated calls from every suite and test harmless. setErrQuiet turns off
// the library's own error printing.
void make_global_params() {
    if (globalParams) return;
    pdf_silence_library();
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setErrQuiet(true);
}

class OpenDocument : public ::testing::TestWithParam<open_case> {
protected:
    static void SetUpTestSuite() {
        make_global_params();
        fixtures::get();
    }
    // An ASSERT failing in SetUp skips the test body, so a file qpdf could not make fails with
    // that reason only.
    void SetUp() override {
        const auto &made = fixtures::get().encrypted;
        const auto it = made.find(GetParam().file);
        if (it != made.end()) {
            ASSERT_TRUE(it->second) << "qpdf could not make " << GetParam().file;
        }
    }
};

// A call either returns a document or throws tk_exception with exactly one of the two messages. A
// returned document that is not OK counts as not opened and must carry error code 1, as with
// MissingFile.
TEST_P(OpenDocument, GivesThePartsResult) {
    const open_case &c = GetParam();
    outcome got = outcome::opened;
    std::string title_read;
    try {
        const auto doc = pdf_open_document(fixtures::get().path(c.file), c.password, c.password);
        // ASSERT returns from the test, so a null document is never dereferenced.
        ASSERT_TRUE(doc);
        if (doc->isOk()) {
            EXPECT_EQ(doc->getNumPages(), 1);
            // The title is an encrypted string in the encrypted files: reading
            // it back proves the key is right.
            const std::unique_ptr<GooString> t = doc->getDocInfoTitle();
            title_read = t ? t->toStr() : "";
        } else {
            got = outcome::not_opened;
            EXPECT_EQ(doc->getErrorCode(), 1);
        }
    } catch (const tk_exception &e) {
        // Both messages must come with level 1 and code 0. Any other message fails the case.
        EXPECT_EQ(e.level, 1);
        EXPECT_EQ(e.code, 0);
        if (e.message == pdf_cannot_read_message)
            got = outcome::cannot_read;
        else if (e.message == pdf_incorrect_password_message)
            got = outcome::incorrect_password;
        else
            FAIL() << "unexpected message: " << e.message;
    }
    EXPECT_EQ(outcome_name(got), std::string(outcome_name(c.expected)));
    // Only an opened document has a title to compare; the other outcomes leave title_read empty.
    if (got == outcome::opened) {
        EXPECT_EQ(title_read, title);
    }
}

// Run in a child: no word on either stream, no abort, the same outcome.
TEST_P(OpenDocument, SilentInAProcessOfItsOwn) {
    // The child receives the path and the password only when one is given. It must exit with the
    // expected outcome's number, without being killed by a signal and without writing to either
    // stream.
    const open_case &c = GetParam();
    std::vector<std::string> argv = {PDF_OPEN_CHILD, fixtures::get().path(c.file)};
    if (c.password) argv.push_back(*c.password);
    const testsupport::process_result r = testsupport::run_process(argv, 60);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, static_cast<int>(c.expected));
}

// The five passwords the cases choose from. wrong matches neither password of the qpdf files.
const std::optional<std::string> none;
const std::optional<std::string> user(user_pw);
const std::optional<std::string> owner(owner_pw);
const std::optional<std::string> wrong("not-the-password");
const std::optional<std::string> empty("");

// The name generator turns each case's name into its test name, so the names must be unique and
// use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, OpenDocument,
    ::testing::Values(
        open_case{"Plain", "plain.pdf", none, outcome::opened},
        open_case{"PlainWithUnneededPassword", "plain.pdf", wrong, outcome::opened},
        open_case{"BrokenStartxrefIsRepaired", "broken_startxref.pdf", none, outcome::opened},
        open_case{"ShiftedOffsetsAreRepaired", "shifted_offsets.pdf", none, outcome::opened},
        open_case{"MissingXrefTableIsRebuilt", "no_xref_table.pdf", none, outcome::opened},
        open_case{"NoXrefNoTrailer", "no_xref_no_trailer.pdf", none, outcome::cannot_read},
        open_case{"NotAPdf", "not_a_pdf.pdf", none, outcome::cannot_read},
        open_case{"EmptyFile", "empty.pdf", none, outcome::cannot_read},
        open_case{"Truncated", "truncated.pdf", none, outcome::cannot_read},
        open_case{"BinaryNoise", "binary_noise.pdf", none, outcome::cannot_read},
        open_case{"MissingFile", "no_such_file.pdf", none, outcome::not_opened},
        open_case{"EncryptNumberIsUnencrypted", "encrypt_number.pdf", none, outcome::opened},
        open_case{"EncryptArrayIsUnencrypted", "encrypt_array.pdf", none, outcome::opened},
        open_case{"EncryptRefToNumberIsUnencrypted", "encrypt_ref_to_number.pdf", none, outcome::opened},
        open_case{"ForeignFilter", "foreign_filter.pdf", none, outcome::cannot_read},
        open_case{"ForeignFilterWithPassword", "foreign_filter.pdf", user, outcome::cannot_read},
        open_case{"NoFilter", "no_filter.pdf", none, outcome::cannot_read},
        open_case{"ForeignFilterOnRealEncryption", "rc4_128_foreign_filter.pdf", user, outcome::cannot_read},
        open_case{"StandardRevision7", "standard_r7.pdf", none, outcome::incorrect_password},
        open_case{"StandardRevision7WithPassword", "standard_r7.pdf", user, outcome::incorrect_password},
        open_case{"StandardVersion9", "standard_v9.pdf", none, outcome::incorrect_password},
        open_case{"StandardWithoutKeys", "standard_no_keys.pdf", none, outcome::incorrect_password},
        open_case{"StandardIdentityFilters", "standard_identity.pdf", none, outcome::opened},
        open_case{"Rc40User", "rc4_40.pdf", user, outcome::opened},
        open_case{"Rc40Owner", "rc4_40.pdf", owner, outcome::opened},
        open_case{"Rc40Wrong", "rc4_40.pdf", wrong, outcome::incorrect_password},
        open_case{"Rc40None", "rc4_40.pdf", none, outcome::incorrect_password},
        open_case{"Rc4User", "rc4_128.pdf", user, outcome::opened},
        open_case{"Rc4Owner", "rc4_128.pdf", owner, outcome::opened},
        open_case{"Rc4Wrong", "rc4_128.pdf", wrong, outcome::incorrect_password},
        open_case{"Rc4None", "rc4_128.pdf", none, outcome::incorrect_password},
        open_case{"Rc4Empty", "rc4_128.pdf", empty, outcome::incorrect_password},
        open_case{"Aes128User", "aes_128.pdf", user, outcome::opened},
        open_case{"Aes128Owner", "aes_128.pdf", owner, outcome::opened},
        open_case{"Aes128Wrong", "aes_128.pdf", wrong, outcome::incorrect_password},
        open_case{"Aes128None", "aes_128.pdf", none, outcome::incorrect_password},
        open_case{"Aes256User", "aes_256.pdf", user, outcome::opened},
        open_case{"Aes256Owner", "aes_256.pdf", owner, outcome::opened},
        open_case{"Aes256Wrong", "aes_256.pdf", wrong, outcome::incorrect_password},
        open_case{"Aes256None", "aes_256.pdf", none, outcome::incorrect_password},
        open_case{"Rc40EmptyUserNone", "rc4_40_empty_user.pdf", none, outcome::opened},
        open_case{"Rc4EmptyUserNone", "rc4_128_empty_user.pdf", none, outcome::opened},
        open_case{"Rc4EmptyUserEmpty", "rc4_128_empty_user.pdf", empty, outcome::opened},
        open_case{"Rc4EmptyUserOwner", "rc4_128_empty_user.pdf", owner, outcome::opened},
        open_case{"Aes128EmptyUserNone", "aes_128_empty_user.pdf", none, outcome::opened},
        open_case{"Aes256EmptyUserNone", "aes_256_empty_user.pdf", none, outcome::opened},
        open_case{"Aes256EmptyUserOwner", "aes_256_empty_user.pdf", owner, outcome::opened}),
    [](const ::testing::TestParamInfo<open_case> &info) { return std::string(info.param.name); });

// The child runs with dir as its working directory, so a bare file name is looked up there.
class OpenByName : public ::testing::Test {
protected:
    static void SetUpTestSuite() { make_global_params(); }
    testsupport::temp_dir dir;
    int open_in_dir(const std::string &name) {
        return testsupport::run_process({PDF_OPEN_CHILD, name}, 60, dir.path()).exit_code;
    }
};

// report.pdf is on disk in lower case and SCAN.PDF in upper case. Every spelling of those two must
// open, while "Other.pdf" exists in neither case and gives 10 (not opened).
TEST_F(OpenByName, RetriesInLowerThenUpperCase) {
    write_file(dir.file("report.pdf"), plain_pdf());
    write_file(dir.file("SCAN.PDF"), plain_pdf());
    EXPECT_EQ(open_in_dir("report.pdf"), 0);
    EXPECT_EQ(open_in_dir("REPORT.PDF"), 0);
    EXPECT_EQ(open_in_dir("Report.Pdf"), 0);
    EXPECT_EQ(open_in_dir("scan.pdf"), 0);
    EXPECT_EQ(open_in_dir("Scan.pdf"), 0);
    EXPECT_EQ(open_in_dir("Other.pdf"), 10);
}

// A directory and a FIFO exist under the name but are not regular files. Both must give not
// opened; the FIFO must do so without the child blocking on a read.
TEST_F(OpenByName, FolderAndFifoAreNoFiles) {
    ASSERT_EQ(mkdir(dir.file("folder.pdf").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(open_in_dir("folder.pdf"), 10);
    EXPECT_EQ(open_in_dir("pipe.pdf"), 10);  // and it does not block
    // Called with no passwords. The direct call also checks the document's error code 1, which the
    // child's exit code cannot show.
    const auto doc = pdf_open_document(dir.file("folder.pdf"));
    EXPECT_FALSE(doc->isOk());
    EXPECT_EQ(doc->getErrorCode(), 1);
}

// Opens with the right password, with a wrong one, and with none. The trace must show the
// constructor and "pswd=[NULL]" for the open without a password, but neither password text.
TEST(OpenTrace, PasswordNeverInTheClear) {
    make_global_params();
    testsupport::temp_dir dir;
    const std::string log = dir.file("trace.log");
    {
        tk_tracer tracer(log, 0, true, false);
        const auto doc = pdf_open_document(fixtures::get().path("aes_256.pdf"), std::string(user_pw),
                                           std::string(user_pw));
        EXPECT_TRUE(doc->isOk());
        EXPECT_THROW(pdf_open_document(fixtures::get().path("aes_256.pdf"), std::string("s3cr3t-guess"),
                                       std::string("s3cr3t-guess")),
                     tk_exception);
        pdf_open_document(fixtures::get().path("plain.pdf"));
    }
    const std::string text = read_file(log);
    EXPECT_NE(text.find("PDFDoc::ctor(name="), std::string::npos) << text;
    EXPECT_NE(text.find("pswd=[NULL]"), std::string::npos) << text;
    EXPECT_EQ(text.find(user_pw), std::string::npos) << text;
    // Searching only the guess's prefix also catches a partly written guess.
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
}

// Cut plain and encrypted files at many places: each piece opens, or gives one
// of the two messages, always silently and without a crash.
TEST(OpenDamaged, TruncatedAnywhereIsNeverACrash) {
    const auto &fx = fixtures::get();
    // Cuts of files qpdf failed to make would test nothing, so the test stops here.
    ASSERT_TRUE(fx.encrypted.at("rc4_128.pdf") && fx.encrypted.at("aes_256.pdf"));
    testsupport::temp_dir dir;
    for (const char *name : {"plain.pdf", "rc4_128.pdf", "aes_256.pdf"}) {
        const std::string whole = read_file(fx.path(name));
        for (int tenth = 1; tenth < 10; ++tenth) {
            // Multiplying before dividing keeps the cuts even. A 5000-byte file is cut at 500,
            // 1000, and so on up to 4500.
            const size_t cut = whole.size() * static_cast<size_t>(tenth) / 10;
            const std::string piece = dir.file("piece.pdf");
            write_file(piece, whole.substr(0, cut));
            // user_pw is passed even for plain.pdf, which still opens, as
            // PlainWithUnneededPassword shows.
            const auto r = testsupport::run_process({PDF_OPEN_CHILD, piece, user_pw}, 60);
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            EXPECT_EQ(r.signal, 0);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "");
            // 10 is excluded because the piece always exists, so a not-opened result would be
            // wrong here.
            EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 11 || r.exit_code == 12) << r.exit_code;
        }
    }
}

}  // namespace
