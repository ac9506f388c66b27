#include "pdf_open.h"

#include "pdf_password.h"
#include "pdf_silent_error.h"
#include "tk_exception.h"
#include "tk_trace.h"

#include <ErrorCodes.h>
#include <Error.h>
#include <Object.h>
#include <PDFDoc.h>
#include <XRef.h>
#include <goo/GooString.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

const char *const pdf_cannot_read_message =
    "The program cannot read PDF document. It might be corrupted or\ndoes not comply with Adobe PDF format.";
const char *const pdf_incorrect_password_message = "Incorrect password";

namespace {

[[noreturn]] void fail_with(const char *message) { throw tk_exception(message, tk_exception::level_fatal); }

// A regular file that opens for reading. Opened without blocking, so that a
// FIFO named as the source cannot hang the engine.
bool opens_as_file(const std::string &name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// The name as given, else its lower-case, else its upper-case form; empty
// when none opens.
std::string find_openable_name(const std::string &name) {
    if (opens_as_file(name)) return name;
    std::string lower = name;
    GooString::lowerCase(lower);
    if (opens_as_file(lower)) return lower;
    std::string upper = name;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (opens_as_file(upper)) return upper;
    return std::string();
}

// The trailer's "Encrypt" dictionary, or a null object. Every step checks the
// type first: a lookup on anything but a dictionary aborts the library.
Object encrypt_dictionary(PDFDoc &doc) {
    XRef *xref = doc.getXRef();
    if (!xref) return Object(objNull);
    Object *trailer = xref->getTrailerDict();
    if (!trailer || !trailer->isDict()) return Object(objNull);
    Object encrypt = trailer->dictLookup("Encrypt");
    if (!encrypt.isDict()) return Object(objNull);
    return encrypt;
}

bool has_standard_filter(Object &encrypt) { return encrypt.isDict() && encrypt.dictLookup("Filter").isName("Standard"); }

// Crypt filters that leave streams and strings as they are: the one Standard
// dictionary the library rightly opens as unencrypted.
bool uses_identity_crypt_filters(Object &encrypt) {
    const Object v = encrypt.dictLookup("V");
    const Object r = encrypt.dictLookup("R");
    if (!v.isInt() || !r.isInt()) return false;
    if ((v.getInt() != 4 && v.getInt() != 5) || r.getInt() < 4 || r.getInt() > 6) return false;
    const Object cf = encrypt.dictLookup("CF");
    const Object stmf = encrypt.dictLookup("StmF");
    const Object strf = encrypt.dictLookup("StrF");
    return cf.isDict() && stmf.isName("Identity") && strf.isName("Identity");
}

// The "R" entry of the encryption dictionary, 0 when it is no integer.
int standard_revision(Object &encrypt) {
    if (!encrypt.isDict()) return 0;
    const Object r = encrypt.dictLookup("R");
    return r.isInt() ? r.getInt() : 0;
}

// The forms of a typed password, if one was typed.
class password_forms {
public:
    password_forms(const std::optional<std::string> &typed, int revision) {
        if (typed) held.emplace(*typed, revision);
    }

    std::size_t count() const { return held ? held->forms().size() : 0; }
    // The i-th form, the last one past the end; none when nothing was typed.
    std::optional<GooString> at(std::size_t i) const {
        if (!held) return std::nullopt;
        const std::vector<std::string> &forms = held->forms();
        return GooString(forms[std::min(i, forms.size() - 1)]);
    }

private:
    std::optional<pdf_password_forms> held;
};

std::unique_ptr<PDFDoc> open_with(const std::string &name, std::optional<GooString> owner,
                                  std::optional<GooString> user) {
    auto doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(name), owner, user);
    if (owner) pdf_password_forget(owner->toNonConstStr());
    if (user) pdf_password_forget(user->toNonConstStr());
    return doc;
}

}  // namespace

int pdf_security_revision(PDFDoc &doc) {
    Object encrypt = encrypt_dictionary(doc);
    return standard_revision(encrypt);
}

std::unique_ptr<PDFDoc> pdf_open_document(const std::string &file_name,
                                          const std::optional<std::string> &owner_password,
                                          const std::optional<std::string> &user_password) {
    pdf_silence_library();
    tk_trace(1, "PDFDoc::ctor(name=%s,pswd=%s)", file_name.c_str(),
             owner_password ? tk_trace_secret(*owner_password).c_str() : "[NULL]");

    const std::string chosen = find_openable_name(file_name);
    if (chosen.empty()) {
        error(errIO, -1, "Couldn't open file '{0:s}'", file_name.c_str());
        return PDFDoc::ErrorPDFDoc(errOpenFile, std::make_unique<GooString>(file_name));
    }

    tk_trace(1, "PDFDoc::setup");
    // First without a password, to learn the security handler's revision:
    // a password must never reach the handler longer than it reads it.
    std::unique_ptr<PDFDoc> doc = open_with(chosen, std::nullopt, std::nullopt);
    tk_trace(1, "PDFDoc::checkEncryption");
    Object encrypt = encrypt_dictionary(*doc);
    if ((owner_password || user_password) && has_standard_filter(encrypt)) {
        const int revision = standard_revision(encrypt);
        const password_forms owners(owner_password, revision), users(user_password, revision);
        const std::size_t tries = std::max(owners.count(), users.count());
        for (std::size_t i = 0; i < tries; ++i) {
            doc = open_with(chosen, owners.at(i), users.at(i));
            if (doc->isOk() || doc->getErrorCode() != errEncrypted) break;
        }
        encrypt = encrypt_dictionary(*doc);
    }
    if (!doc->isOk()) {
        switch (doc->getErrorCode()) {
        case errOpenFile:
            // The file went away after it was found: as if never there.
            return doc;
        case errEncrypted:
            fail_with(has_standard_filter(encrypt) ? pdf_incorrect_password_message : pdf_cannot_read_message);
        default:
            fail_with(pdf_cannot_read_message);
        }
    }
    // The library opens a Standard dictionary it cannot interpret (unknown
    // version or revision, missing keys) as if the file were unencrypted; its
    // contents would then be read as garbage.
    if (has_standard_filter(encrypt) && !doc->getXRef()->isEncrypted() && !uses_identity_crypt_filters(encrypt))
        fail_with(pdf_incorrect_password_message);
    tk_trace(1, "PDFDoc::checkEncryption - END ***");
    tk_trace(1, "PDFDoc::setup - step #1");
    tk_trace(1, "PDFDoc::setup - step #2");
    return doc;
}
