// Whether a cell's text is stored as a number, and which.
#pragma once

#include <string>

namespace textlayer {

// True when the whole of text is one decimal number: optional leading white
// space (no-break spaces, byte 0xA0, included), an optional sign, digits
// with an optional decimal point (at least one digit), and an optional
// exponent of e, E, d or D with an optional sign and digits. Anything after
// it, blanks included, makes it text; so do hexadecimal, "inf", "nan" and a
// value too large for a double. Codes stay text too, also behind a sign: a
// 0 followed by another digit ("007", "-02134") and digits, E or e, digits
// with no point ("13E1"); so do more than 15 significant digits
// ("1111111111111111"), which no spreadsheet number holds. The reading does
// not depend on the locale. value is set only when true is returned.
bool readCellNumber(const std::string &text, double &value);

// True when text is a figure as a page shows it: at least one digit, and
// otherwise only group and decimal separators, percent, plus and minus
// signs, brackets, blanks and currency signs ("1,360", "12.5 %", "(1,234)",
// "$5.00"). Such a text, when the number test keeps it text, still needs
// its column as wide as a number's.
bool isFigure(const std::string &text);

// The number as a spreadsheet's General format shows it where the column
// leaves room: up to 15 significant digits without trailing zeros, in
// exponent form ("1.5E+20") when very large or small.
std::string generalText(double value);

}  // namespace textlayer
