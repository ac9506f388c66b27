#include "pdf_password.h"

#include <optional>

#include <string.h>  // explicit_bzero

namespace {

constexpr std::size_t rc4_aes128_max_bytes = 32;
constexpr std::size_t aes256_max_bytes = 127;
constexpr int first_aes256_revision = 5;

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that
// cannot start one.
std::size_t utf8_sequence_length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The longest prefix of at most `limit` bytes that does not cut a UTF-8
// sequence; bytes that are not UTF-8 are cut anywhere.
std::string cut_at_character(const std::string &s, std::size_t limit)
{
    if (s.size() <= limit) return s;
    const std::size_t end = limit;
    if (!is_continuation(static_cast<unsigned char>(s[end]))) return s.substr(0, end);
    std::size_t lead = end;  // the cut sequence's lead byte is at lead - 1
    while (lead > 0 && end - lead < 3 && is_continuation(static_cast<unsigned char>(s[lead - 1]))) --lead;
    if (lead > 0 && utf8_sequence_length(static_cast<unsigned char>(s[lead - 1])) > end - (lead - 1))
        return s.substr(0, lead - 1);
    return s.substr(0, end);
}

// `s` as Latin-1 bytes, or nothing when it is not valid UTF-8, holds only
// ASCII, or holds a character beyond U+00FF.
std::optional<std::string> utf8_to_latin1(const std::string &s)
{
    std::string out;
    bool beyond_ascii = false;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Only U+0080..U+00FF fit: lead bytes C2 and C3.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= s.size() ||
            !is_continuation(static_cast<unsigned char>(s[i + 1])))
            return std::nullopt;
        out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
        beyond_ascii = true;
        i += 2;
    }
    if (!beyond_ascii) return std::nullopt;
    return out;
}

}  // namespace

std::size_t pdf_password_max_bytes(int revision)
{
    return revision >= first_aes256_revision ? aes256_max_bytes : rc4_aes128_max_bytes;
}

std::vector<std::string> pdf_password_attempts(const std::string &typed, int revision)
{
    const std::size_t limit = pdf_password_max_bytes(revision);
    // The older handlers take the first 32 bytes whatever they are, as the
    // library would; the AES-256 one reads UTF-8, cut between characters.
    if (revision >= first_aes256_revision) {
        std::vector<std::string> attempts{cut_at_character(typed, limit)};
        if (typed.size() > limit && attempts.front().size() < limit) attempts.push_back(typed.substr(0, limit));
        return attempts;
    }
    std::vector<std::string> attempts{typed.substr(0, limit)};
    {
        if (std::optional<std::string> latin1 = utf8_to_latin1(typed)) {
            std::string bounded = latin1->substr(0, limit);
            if (bounded != attempts.front()) attempts.push_back(std::move(bounded));
        }
    }
    return attempts;
}

pdf_password_forms::~pdf_password_forms()
{
    for (std::string &f : forms_) pdf_password_forget(f);
}

void pdf_password_forget(std::string &password)
{
    if (!password.empty()) explicit_bzero(&password[0], password.size());
    password.clear();
}
