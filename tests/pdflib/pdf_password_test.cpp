#include "pdf_password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct attempt_case {
    const char *name;
    std::string typed;
    int revision;
    std::vector<std::string> expected;
};

const std::string a127(127, 'a');
const std::string a128(128, 'a');
const std::string a32(32, 'a');

// n times "ä" in UTF-8 (2n bytes).
std::string utf8_a_umlauts(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "\xC3\xA4";
    return s;
}

class PasswordAttempts : public ::testing::TestWithParam<attempt_case> {};

TEST_P(PasswordAttempts, BoundedFormsInOrder)
{
    const attempt_case &c = GetParam();
    const std::vector<std::string> got = pdf_password_attempts(c.typed, c.revision);
    EXPECT_EQ(got, c.expected);
    for (const std::string &g : got) EXPECT_LE(g.size(), pdf_password_max_bytes(c.revision));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordAttempts,
    ::testing::Values(
        attempt_case{"EmptyStaysEmpty", "", 4, {""}},
        attempt_case{"AsciiRc4AsTyped", "secret", 2, {"secret"}},
        attempt_case{"Rc4CutAt32", a32 + "bcd", 3, {a32}},
        attempt_case{"Aes256KeepsBelowLimit", a127, 6, {a127}},
        attempt_case{"Aes256CutAt127", a128, 6, {a127}},
        attempt_case{"Aes256HugeCut", std::string(20000, 'x'), 5, {std::string(127, 'x')}},
        // "ä" is C3 A4: a cut through it drops the whole character, then the
        // bytes as cut come second.
        attempt_case{"Aes256NeverCutsACharacterFirst", std::string(126, 'a') + "\xC3\xA4", 6,
                     {std::string(126, 'a'), std::string(126, 'a') + "\xC3"}},
        attempt_case{"Aes256ThreeByteCharacter", std::string(125, 'a') + "\xE2\x82\xAC" "b", 6,
                     {std::string(125, 'a'), std::string(125, 'a') + "\xE2\x82"}},
        attempt_case{"Aes256CutBetweenCharactersHasOneForm", std::string(1, 'a') + utf8_a_umlauts(63) + "b", 5,
                     {std::string(1, 'a') + utf8_a_umlauts(63)}},
        attempt_case{"Aes256HugeUtf8", utf8_a_umlauts(10000), 6,
                     {utf8_a_umlauts(63), utf8_a_umlauts(63) + "\xC3"}},
        attempt_case{"Rc4HugeUtf8", utf8_a_umlauts(10000), 3,
                     {utf8_a_umlauts(16), std::string(32, '\xE4')}},
        attempt_case{"Aes256NoLatin1Retry", "p\xC3\xA4ss", 6, {"p\xC3\xA4ss"}},
        attempt_case{"Rc4Latin1Retry", "p\xC3\xA4ss", 2, {"p\xC3\xA4ss", "p\xE4ss"}},
        attempt_case{"Aes128Latin1Retry", "\xC3\x89t\xC3\xA9", 4, {"\xC3\x89t\xC3\xA9", "\xC9t\xE9"}},
        attempt_case{"UnencryptedCountsAsLowRevision", "p\xC3\xA4ss", 0, {"p\xC3\xA4ss", "p\xE4ss"}},
        // Characters of PDFDocEncoding beyond Latin-1 (the euro, curly quotes,
        // dashes, bullet, trade mark) give only its form; a character both lack
        // gives none, and so does UTF-8 that is invalid or not the shortest.
        attempt_case{"EuroOnlyInPdfDocEncoding", "\xE2\x82\xAC" "1", 3, {"\xE2\x82\xAC" "1", "\xA0" "1"}},
        attempt_case{"QuotesAndEuroInPdfDocEncoding", "\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D", 2,
                     {"\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D", "\xA0\x8Dx\x8E"}},
        attempt_case{"DashesBulletTradeMarkInPdfDocEncoding", "\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x94\xE2\x84\xA2", 4,
                     {"\xE2\x80\xA2\xE2\x80\x93\xE2\x80\x94\xE2\x84\xA2", "\x80\x85\x84\x92"}},
        attempt_case{"LatinLettersAndEuroInPdfDocEncoding", "\xC3\xA4\xE2\x82\xAC", 3,
                     {"\xC3\xA4\xE2\x82\xAC", "\xE4\xA0"}},
        attempt_case{"NoBreakSpaceOnlyInLatin1", "a\xC2\xA0" "b", 3, {"a\xC2\xA0" "b", "a\xA0" "b"}},
        attempt_case{"ArrowInNeither", "a\xE2\x86\x92", 3, {"a\xE2\x86\x92"}},
        attempt_case{"NoFormForInvalidUtf8", "p\xE4ss", 3, {"p\xE4ss"}},
        attempt_case{"NoFormForOverlongUtf8", "\xE0\x82\xA0", 3, {"\xE0\x82\xA0"}},
        attempt_case{"NoFormForSurrogate", "\xED\xA0\x80", 3, {"\xED\xA0\x80"}},
        attempt_case{"Aes256NoPdfDocRetry", "\xE2\x82\xAC" "1", 6, {"\xE2\x82\xAC" "1"}},
        attempt_case{"PdfDocFormBoundedToo", std::string(31, 'a') + "\xE2\x82\xAC\xE2\x82\xAC", 2,
                     {std::string(31, 'a') + "\xE2", std::string(31, 'a') + "\xA0"}},
        attempt_case{"Latin1FormBoundedToo", std::string(31, 'a') + "\xC3\xA4\xC3\xA4", 2,
                     {std::string(31, 'a') + "\xC3", std::string(31, 'a') + "\xE4"}},
        // Only the characters that give a form's 32 bytes are read, the one
        // crossing the typed text's 32nd byte whole: what comes after them,
        // invalid UTF-8 or a character neither encoding holds, spoils nothing.
        attempt_case{"InvalidUtf8AfterTheBoundIsNotRead", std::string(31, 'a') + "\xC3\xA4" "\xFF", 3,
                     {std::string(31, 'a') + "\xC3", std::string(31, 'a') + "\xE4"}},
        attempt_case{"ArrowAfterTheBoundIsNotRead", "p\xC3\xA4" + std::string(30, 's') + "\xE2\x86\x92", 4,
                     {"p\xC3\xA4" + std::string(29, 's'), "p\xE4" + std::string(30, 's')}},
        attempt_case{"InvalidUtf8WithinTheBoundStillSpoils", "p\xC3\xA4ss\xFF", 2, {"p\xC3\xA4ss\xFF"}}),
    [](const ::testing::TestParamInfo<attempt_case> &info) { return std::string(info.param.name); });

}  // namespace
