/*
 * Checks parse_page_range, walk_pages and read_page_number. Valid texts walk their pages in the
 * order and repetition given, clipped to the document. Invalid texts throw a level-1 tk_exception.
 * Huge numbers saturate at INT_MAX instead of wrapping.
 */
#include "page_range.h"

#include "tk_exception.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Collects the pages walk_pages visits, in visit order, for a document of `pages` pages.
std::vector<uint32_t> walk(const std::string &text, uint32_t pages) {
    std::vector<uint32_t> out;
    walk_pages(parse_page_range(text), pages, [&](uint32_t p) { out.push_back(p); });
    return out;
}

struct range_case {
    const char *text;
    std::vector<uint32_t> pages;   // walked over a 20-page document
};

class PageRangeValid : public testing::TestWithParam<range_case> {};

TEST_P(PageRangeValid, WalksThePagesInTheGivenOrder) {
    EXPECT_EQ(walk(GetParam().text, 20), GetParam().pages) << GetParam().text;
}

// Pages past the end are dropped, not refused: "19-25" over 20 pages walks 19 and 20, and "2,99,3"
// skips 99. A number is read up to its first non-digit, so "3x" gives 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageRangeValid,
    testing::Values(range_case{"", {}}, range_case{"1,3,5-10", {1, 3, 5, 6, 7, 8, 9, 10}},
                    range_case{"5,3,5", {5, 3, 5}}, range_case{" 2 , 4 ", {2, 4}},
                    range_case{"3 - 5", {3, 4, 5}}, range_case{"3x", {3}}, range_case{"+4", {4}},
                    range_case{"19-25", {19, 20}}, range_case{"2,99,3", {2, 3}},
                    // Saturates instead of wrapping round to page 1.
                    range_case{"4294967297", {}}, range_case{"18-4000000000", {18, 19, 20}}));

class PageRangeInvalid : public testing::TestWithParam<const char *> {};

TEST_P(PageRangeInvalid, RaisesInvalidPageRange) {
    try {
        parse_page_range(GetParam());
        FAIL() << "accepted " << GetParam();
    } catch (const tk_exception &e) {
        EXPECT_EQ(e.message, "Invalid page range");
        EXPECT_EQ(e.level, 1);
    }
}

// A range must rise strictly, so "5-5" is refused as well as "5-3", and 0 is never a page.
INSTANTIATE_TEST_SUITE_P(Texts, PageRangeInvalid,
                         testing::Values("0", "x3", "1,,2", "1,", "5-5", "5-3", "3-", "-3", "1-2-3", " ", ",",
                                         "0-4", "2-0"));

TEST(PageRange, EmptyTextMeansNoList) { EXPECT_TRUE(parse_page_range("").empty()); }

// The span keeps last at INT_MAX instead of listing four billion pages, and walking stops after
// the document's ten.
TEST(PageRange, HugeRangeIsNotExpandedUpFront) {
    const std::vector<page_span> spans = parse_page_range("1-4000000000");
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].first, 1u);
    EXPECT_EQ(spans[0].last, static_cast<uint32_t>(INT_MAX));
    EXPECT_EQ(walk("1-4000000000", 10).size(), 10u);
}

TEST(PageRange, NumberReaderStopsAtTheFirstNonDigit) {
    EXPECT_EQ(read_page_number("  12 "), 12u);
    EXPECT_EQ(read_page_number("7a9"), 7u);
    EXPECT_EQ(read_page_number("abc"), 0u);
    EXPECT_EQ(read_page_number("99999999999999999999"), static_cast<uint32_t>(INT_MAX));
}

TEST(PageRange, NoPageOfAnEmptyDocument) { EXPECT_TRUE(walk("1,2-3", 0).empty()); }

}  // namespace
