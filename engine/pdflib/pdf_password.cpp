#include "pdf_password.h"

#include <algorithm>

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

// The length of the longest prefix of at most `limit` bytes that does not
// cut a UTF-8 sequence; bytes that are not UTF-8 are cut anywhere.
std::size_t character_cut(const std::string &s, std::size_t limit)
{
    if (s.size() <= limit) return s.size();
    const std::size_t end = limit;
    if (!is_continuation(static_cast<unsigned char>(s[end]))) return end;
    std::size_t lead = end;  // the cut sequence's lead byte is at lead - 1
    while (lead > 0 && end - lead < 3 && is_continuation(static_cast<unsigned char>(s[lead - 1]))) --lead;
    if (lead > 0 && utf8_sequence_length(static_cast<unsigned char>(s[lead - 1])) > end - (lead - 1))
        return lead - 1;
    return end;
}

// Reads the UTF-8 character at s[i] into `code` and moves i past it; false,
// with i unchanged, when no valid shortest sequence of a Unicode scalar value
// starts there.
bool next_utf8_character(const std::string &s, std::size_t &i, char32_t &code)
{
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    const std::size_t length = utf8_sequence_length(lead);
    if (length == 0 || i + length > s.size()) return false;
    if (length == 1) {
        code = lead;
        ++i;
        return true;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (!is_continuation(b)) return false;
        c = (c << 6) | (b & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    code = c;
    i += length;
    return true;
}

// Puts into the empty `out` the first `limit` characters of `s`, each
// replaced by its byte in an 8-bit encoding (`byte_of` gives -1 for a
// character the encoding lacks). Only those characters are read, the last
// one whole: what follows them never reaches the handler, so it cannot spoil
// the form. False, with `out` wiped, when they are not valid UTF-8, are all
// ASCII, or hold a character the encoding lacks. `out` is never
// reallocated, so no copy of the password is left behind.
bool utf8_to_8bit(const std::string &s, int (*byte_of)(char32_t), std::size_t limit, std::string &out)
{
    out.reserve(limit);
    bool beyond_ascii = false;
    for (std::size_t i = 0; i < s.size() && out.size() < limit;) {
        char32_t code = 0;
        const int byte = next_utf8_character(s, i, code) ? byte_of(code) : -1;
        if (byte < 0) {
            pdf_password_forget(out);
            return false;
        }
        out += static_cast<char>(byte);
        beyond_ascii |= code >= 0x80;
    }
    if (!beyond_ascii) pdf_password_forget(out);
    return beyond_ascii;
}

int latin1_byte(char32_t code) { return code <= 0xFF ? static_cast<int>(code) : -1; }

// PDFDocEncoding's codes for the characters it does not share with Latin-1
// (the PDF reference's table of the encoding).
struct pdfdoc_code {
    char32_t character;
    unsigned char byte;
};
constexpr pdfdoc_code pdfdoc_own_codes[] = {
    {0x02D8, 0x18}, {0x02C7, 0x19}, {0x02C6, 0x1A}, {0x02D9, 0x1B},  // breve, caron, circumflex, dot
    {0x02DD, 0x1C}, {0x02DB, 0x1D}, {0x02DA, 0x1E}, {0x02DC, 0x1F},  // double acute, ogonek, ring, tilde
    {0x2022, 0x80}, {0x2020, 0x81}, {0x2021, 0x82}, {0x2026, 0x83},  // bullet, daggers, ellipsis
    {0x2014, 0x84}, {0x2013, 0x85}, {0x0192, 0x86}, {0x2044, 0x87},  // em and en dash, florin, fraction
    {0x2039, 0x88}, {0x203A, 0x89}, {0x2212, 0x8A}, {0x2030, 0x8B},  // single guillemets, minus, per mille
    {0x201E, 0x8C}, {0x201C, 0x8D}, {0x201D, 0x8E}, {0x2018, 0x8F},  // double quotes low, left, right; left single
    {0x2019, 0x90}, {0x201A, 0x91}, {0x2122, 0x92}, {0xFB01, 0x93},  // right and low single quotes, trade mark, fi
    {0xFB02, 0x94}, {0x0141, 0x95}, {0x0152, 0x96}, {0x0160, 0x97},  // fl, L stroke, OE, S caron
    {0x0178, 0x98}, {0x017D, 0x99}, {0x0131, 0x9A}, {0x0142, 0x9B},  // Y diaeresis, Z caron, dotless i, l stroke
    {0x0153, 0x9C}, {0x0161, 0x9D}, {0x017E, 0x9E}, {0x20AC, 0xA0},  // oe, s caron, z caron, euro
};

int pdfdoc_byte(char32_t code)
{
    if (code < 0x80) return static_cast<int>(code);
    // Latin-1 from 0xA1 on, but for the soft hyphen (0xA0 is the euro).
    if (code >= 0xA1 && code <= 0xFF && code != 0xAD) return static_cast<int>(code);
    for (const pdfdoc_code &c : pdfdoc_own_codes)
        if (c.character == code) return c.byte;
    return -1;
}

}  // namespace

std::size_t pdf_password_max_bytes(int revision)
{
    return revision >= first_aes256_revision ? aes256_max_bytes : rc4_aes128_max_bytes;
}

std::vector<std::string> pdf_password_attempts(const std::string &typed, int revision)
{
    const std::size_t limit = pdf_password_max_bytes(revision);
    std::vector<std::string> attempts;
    // Never reallocated, so no copy of a password is left behind.
    attempts.reserve(3);
    // The older handlers take the first 32 bytes whatever they are, as the
    // library would; the AES-256 one reads UTF-8, cut between characters.
    if (revision >= first_aes256_revision) {
        const std::size_t cut = character_cut(typed, limit);
        attempts.emplace_back(typed, 0, cut);
        if (typed.size() > limit && cut < limit) attempts.emplace_back(typed, 0, limit);
        return attempts;
    }
    attempts.emplace_back(typed, 0, limit);
    for (int (*byte_of)(char32_t) : {latin1_byte, pdfdoc_byte}) {
        std::string &form = attempts.emplace_back();
        const auto earlier = attempts.end() - 1;
        if (!utf8_to_8bit(typed, byte_of, limit, form) || std::find(attempts.begin(), earlier, form) != earlier) {
            pdf_password_forget(form);
            attempts.pop_back();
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
