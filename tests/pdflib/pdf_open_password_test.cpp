// Typed passwords of every length against every revision of the standard
// security handler, each opened in a process of its own: the right password
// opens the document, a wrong one gives "Incorrect password", and no length
// crashes the library's password check.
#include "pdf_writer.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::run_process;

enum class encoding { ascii, utf8 };

struct password_case {
    int revision;
    std::size_t length;   // bytes typed
    encoding text;
};

// `length` bytes of typed text: ASCII letters, or "ä" (C3 A4) after one
// ASCII letter when the length is odd.
std::string typed_password(const password_case &c) {
    std::string s;
    if (c.text == encoding::ascii) {
        for (std::size_t i = 0; i < c.length; ++i) s += static_cast<char>('a' + i % 26);
        return s;
    }
    if (c.length % 2) s += 'q';
    while (s.size() < c.length) s += "\xC3\xA4";
    return s;
}

// What a producer keeps of the typed text as the document's password: the
// older handlers take PDFDocEncoding (Latin-1 for these letters), the AES-256
// handler the first 127 bytes of UTF-8, wherever that cut falls.
std::string stored_password(const password_case &c) {
    const std::string typed = typed_password(c);
    if (c.revision >= 5) return typed.substr(0, 127);
    if (c.text == encoding::ascii) return typed;
    std::string latin1 = c.length % 2 ? "q" : "";
    latin1 += std::string(c.length / 2, '\xE4');
    return latin1;
}

std::string case_name(const password_case &c) {
    return "R" + std::to_string(c.revision) + "_" + std::to_string(c.length) +
           (c.text == encoding::ascii ? "_Ascii" : "_Utf8");
}

void PrintTo(const password_case &c, std::ostream *os) { *os << case_name(c); }

// The encrypted documents, one per case, made once.
class documents {
public:
    static documents &get() {
        static documents d;
        return d;
    }
    std::string plain() const { return dir.file("plain.pdf"); }
    // The document for `c`, or "" when qpdf could not make it.
    std::string for_case(const password_case &c) {
        const std::string name = dir.file(case_name(c) + ".pdf");
        auto it = made.find(name);
        if (it == made.end())
            it = made.emplace(name, testsupport::qpdf_encrypt_revision(plain(), name, stored_password(c),
                                                                        "owner-pw", c.revision))
                     .first;
        return it->second ? name : std::string();
    }

private:
    documents() {
        testsupport::pdf_page page;
        page.content = "BT /F1 12 Tf 72 700 Td (Hello) Tj ET";
        page.fonts["F1"] = "Helvetica";
        testsupport::pdf_writer w;
        w.add_page(page);
        w.save(plain());
    }
    testsupport::temp_dir dir;
    std::map<std::string, bool> made;
};

// pdf_open_child's outcomes.
constexpr int opened = 0, incorrect_password = 12;

class TypedPassword : public testing::TestWithParam<password_case> {};

TEST_P(TypedPassword, RightOpensWrongIsRefused) {
    const password_case &c = GetParam();
    const std::string pdf = documents::get().for_case(c);
    ASSERT_FALSE(pdf.empty()) << "qpdf could not make the document";
    std::string wrong = typed_password(c);
    wrong[0] = 'Z';
    for (const auto &[password, expected] : {std::pair<std::string, int>{typed_password(c), opened},
                                            std::pair<std::string, int>{wrong, incorrect_password}}) {
        const testsupport::process_result r = run_process({PDF_OPEN_CHILD, pdf, password}, 60);
        EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(r.exit_code, expected) << (expected == opened ? "right" : "wrong") << " password";
    }
}

std::vector<password_case> every_case() {
    std::vector<password_case> cases;
    for (int revision = 2; revision <= 6; ++revision)
        for (std::size_t length : {31, 32, 33, 127, 128, 20000})
            for (encoding text : {encoding::ascii, encoding::utf8}) cases.push_back({revision, length, text});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, TypedPassword, testing::ValuesIn(every_case()),
                         [](const testing::TestParamInfo<password_case> &info) { return case_name(info.param); });

// Documents that need no password take any typed one without harm.
TEST(TypedPassword, LongPasswordOnDocumentsThatNeedNone) {
    auto &docs = documents::get();
    const testsupport::temp_dir dir;
    const std::string open_r6 = dir.file("open_r6.pdf");
    ASSERT_TRUE(testsupport::qpdf_encrypt_revision(docs.plain(), open_r6, "", "owner-pw", 6));
    for (std::size_t length : {128, 20000}) {
        const std::string typed(length, 'x');
        const auto plain = run_process({PDF_OPEN_CHILD, docs.plain(), typed}, 60);
        EXPECT_EQ(plain.signal, 0);
        EXPECT_EQ(plain.exit_code, opened);
        // As with a short wrong password: the owner check and the user check
        // with the typed text both fail.
        const auto r6 = run_process({PDF_OPEN_CHILD, open_r6, typed}, 60);
        EXPECT_EQ(r6.signal, 0) << "killed by signal " << r6.signal;
        EXPECT_EQ(r6.out + r6.err, "");
        EXPECT_EQ(r6.exit_code, incorrect_password);
    }
    EXPECT_EQ(run_process({PDF_OPEN_CHILD, open_r6, "owner-pw"}, 60).exit_code, opened);
}

// qpdf stores a UTF-8 password of the older handlers in PDFDocEncoding.
// Every character that encoding holds beyond Latin-1, typed in UTF-8, opens
// what qpdf encrypted, on each of those handlers; ten characters a password
// keep it within the 32 bytes they read.
TEST(TypedPassword, PdfDocEncodingCharactersOpenWhatQpdfEncrypted) {
    struct encrypted_with {
        const char *typed;
        int bits;
        bool aes;
    };
    const encrypted_with cases[] = {
        {"\u20AC\u201C\u201D\u2018\u2019\u201A\u201E\u2013\u2014\u2026", 40, false},
        {"\u2022\u2020\u2021\u0192\u2044\u2039\u203A\u2212\u2030\u2122", 128, false},
        {"\uFB01\uFB02\u0141\u0152\u0160\u0178\u017D\u0131\u0142\u0153", 128, true},
        {"\u0161\u017E\u02D8\u02C7\u02C6\u02D9\u02DD\u02DB\u02DA\u02DC", 128, false},
    };
    const testsupport::temp_dir dir;
    for (const encrypted_with &c : cases) {
        const std::string pdf = dir.file(std::to_string(&c - cases) + ".pdf");
        ASSERT_TRUE(testsupport::qpdf_encrypt(documents::get().plain(), pdf, c.typed, "owner-pw", c.bits, c.aes));
        const testsupport::process_result r = run_process({PDF_OPEN_CHILD, pdf, c.typed}, 60);
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(r.exit_code, opened) << c.typed;
    }
}

}  // namespace
