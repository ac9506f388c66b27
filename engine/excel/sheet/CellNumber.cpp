#include "CellNumber.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace textlayer {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space as the C locale's isspace sees it, and the no-break space
// (byte 0xA0 of the cell text), which documents use as a blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
           static_cast<unsigned char>(c) == 0xA0;
}

// A code rather than a quantity, from its first character on: a leading
// zero before another digit ("007", a zip code "02134") or digits, an E and
// digits with nothing else ("13E1", a part number). Read as numbers they
// would show other values (7, 130).
bool isCode(const std::string &text, size_t i) {
    const size_t n = text.size();
    if (i + 1 < n && text[i] == '0' && isDigit(text[i + 1])) return true;
    size_t j = i;
    while (j < n && isDigit(text[j])) ++j;
    if (j == i || j >= n || (text[j] != 'e' && text[j] != 'E')) return false;
    size_t k = ++j;
    while (k < n && isDigit(text[k])) ++k;
    return k > j && k == n;
}

// No spreadsheet number holds more significant digits than this: a longer
// digit string (an account or card number) would come back as another number.
constexpr int maxSignificantDigits = 15;

locale_t classicLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

bool readCellNumber(const std::string &text, double &value) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && isBlank(text[i])) ++i;
    // The number proper, rewritten for the conversion: the d/D exponent of
    // old Fortran-style output is spelt e.
    std::string number;
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    // A sign does not make a code a quantity: "-007" stays as written.
    if (isCode(text, i)) return false;
    size_t digits = 0;
    int significant = 0;
    auto takeDigit = [&] {
        if (significant > 0 || text[i] != '0') ++significant;
        number += text[i++];
        ++digits;
    };
    while (i < n && isDigit(text[i])) takeDigit();
    if (i < n && text[i] == '.') {
        number += text[i++];
        while (i < n && isDigit(text[i])) takeDigit();
    }
    if (digits == 0 || significant > maxSignificantDigits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
            number += 'e';
            number.append(text, i + 1, j - i - 1);
            while (j < n && isDigit(text[j])) number += text[j++];
            i = j;
        }
        // An exponent letter without digits is not part of the number; the
        // letter is then trailing text.
    }
    if (i != n) return false;
    const locale_t loc = classicLocale();
    double v;
    if (loc != static_cast<locale_t>(nullptr))
        v = strtod_l(number.c_str(), nullptr, loc);
    else
        v = std::strtod(number.c_str(), nullptr);
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

bool isFigure(const std::string &text) {
    bool digit = false;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isDigit(ch)) {
            digit = true;
            continue;
        }
        // Separators, signs and brackets, blanks (a no-break space too), and
        // the currency signs of code page 1252: $ ¢ £ ¤ ¥ €.
        const bool sign = (ch != '\0' && std::strchr(".,%()+- $", ch) != nullptr) || c == 0xA0 ||
                          (c >= 0xA2 && c <= 0xA5) || c == 0x80;
        if (!sign) return false;
    }
    return digit;
}

std::string generalText(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

}  // namespace textlayer
