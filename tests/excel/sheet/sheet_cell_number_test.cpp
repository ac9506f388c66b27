#include "CellNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberCase {
    const char *text;
    bool isNumber;
    double value;
};

const NumberCase numberCases[] = {
    {"42", true, 42},
    {"12.50", true, 12.5},
    {"-3", true, -3},
    {"+7", true, 7},
    {"-0.25", true, -0.25},
    {".5", true, 0.5},
    {"5.", true, 5},
    {" 12", true, 12},          // leading white space is allowed
    {"\t\n12", true, 12},
    {"\xA0" "12", true, 12},    // a no-break space is a blank
    {"12\xA0", false, 0},
    {"1E-2", true, 0.01},
    {"1e+3", true, 1000},
    {"1.5E+05", true, 150000},
    {"1.5e5", true, 150000},
    {"1d5", true, 100000},      // Fortran-style exponents
    {"2D+2", true, 200},
    {"1e-400", true, 0},        // underflow still reads as a number
    {"0", true, 0},
    {"0.5", true, 0.5},
    {"-0.5", true, -0.5},
    // Codes stay text: a leading zero before a digit, or digits, E, digits,
    // also behind a sign.
    {"007", false, 0},
    {"02134", false, 0},
    {"-007", false, 0},
    {"+02134", false, 0},
    {"-13E1", false, 0},
    // No more than 15 significant digits: no spreadsheet number holds more.
    {"123456789012345", true, 123456789012345.0},
    {"-123456789012345", true, -123456789012345.0},
    {"1234567890.12345", true, 1234567890.12345},
    {"0.000123456789012345", true, 0.000123456789012345},
    {"1111111111111111", false, 0},
    {"12345678901234567890", false, 0},
    {"11111111111111111111111111111111", false, 0},
    {"1234567890.123456", false, 0},
    {"-1234567890123456", false, 0},
    {" 00731", false, 0},
    {"00.5", false, 0},
    {"13E1", false, 0},
    {"98E4", false, 0},
    {"1e5", false, 0},
    {"0,5", false, 0},
    {"12 ", false, 0},          // trailing blank
    {"12.50 kg", false, 0},
    {"12,50", false, 0},        // decimal comma
    {"1,234", false, 0},        // thousands separator
    {"1.234.567", false, 0},
    {"0x1A", false, 0},
    {"inf", false, 0},
    {"-infinity", false, 0},
    {"nan", false, 0},
    {"1e999", false, 0},        // overflows to infinity
    {"1e", false, 0},
    {"1e+", false, 0},
    {"1.5d", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"+.", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"--5", false, 0},
    {"5-", false, 0},
    {"1/2", false, 0},
    {"12%", false, 0},
    {"$5", false, 0},
    {"3\xB2", false, 0},       // superscript two in Latin-1
};

TEST(CellNumber, ReadsExactlyTheGrammar) {
    for (const NumberCase &c : numberCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        double value = -12345;
        ASSERT_EQ(textlayer::readCellNumber(c.text, value), c.isNumber);
        if (c.isNumber)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -12345) << "value left untouched";
    }
}

// Figures a page shows that the number test keeps text still need room.
TEST(CellNumber, FiguresAreDigitsWithSeparatorsSignsAndCurrency) {
    const struct {
        const char *text;
        bool figure;
    } cases[] = {
        {"1,360", true},     {"12.5 %", true},  {"(1,234)", true}, {"$5.00", true},  {"\x80" "12", true},
        {"\xA3" "3", true},  {"-", false},      {"1 360", true},   {"+02134", true}, {"1111111111111111", true},
        {"", false},         {"12 kg", false},  {"n/a", false},    {"3.5x", false},  {"12/03", false},
        {"%", false},        {"1\xA0" "360", true},
    };
    for (const auto &c : cases) EXPECT_EQ(textlayer::isFigure(c.text), c.figure) << "\"" << c.text << "\"";
}

}  // namespace
