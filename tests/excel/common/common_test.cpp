/*
 * Table tests for maxOverlapRatio and minOverlapRatio over pairs of ranges in either order. Then
 * tests that tolerantSort orders a vector and keeps it stable under a consistent three-way
 * comparison, and keeps every element under an inconsistent one.
 */
#include "OverlapRatio.h"
#include "TolerantSort.h"

#include <gtest/gtest.h>

#include <random>

using namespace textlayer;

// For {0,10,5,20} the overlap is 5: divided by the shorter length 10 it gives 0.5, and by the
// longer length 15 it gives 1/3. For {0,1,3,5} the gap of 2 counts as negative: -2 over length 1
// and -1 over length 2. For {0,10,2,4} the overlap 2 gives 2/2 = 1 and 2/10 = 0.2.
TEST(OverlapRatio, TableOfRanges) {
    struct Case { double a0, a1, b0, b1, maxR, minR; };
    const Case cases[] = {
        {0, 10, 5, 20, 0.5, 1.0 / 3},
        {0, 1, 3, 5, -2, -1},
        {5, 5, 0, 10, 1, 1},      // a point inside the other range
        {5, 5, 10, 0, 0, 0},      // the point test reads the bounds as given
        {0, 10, 12, 12, 0, 0},    // a point outside
        {10, 0, 20, 5, 0.5, 1.0 / 3},  // either order
        {0, 10, 10, 20, 0, 0},    // touching
        {0, 10, 2, 4, 1, 0.2},    // contained
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(maxOverlapRatio(c.a0, c.a1, c.b0, c.b1), c.maxR) << c.a0 << " " << c.a1 << " " << c.b0 << " " << c.b1;
        EXPECT_DOUBLE_EQ(minOverlapRatio(c.a0, c.a1, c.b0, c.b1), c.minR) << c.a0 << " " << c.a1 << " " << c.b0 << " " << c.b1;
    }
}

TEST(TolerantSort, SortsAndIsStable) {
    std::vector<std::pair<int, int>> v;
    std::mt19937 rng(7);
    // Keys 0..19 repeat about fifty times each, and the second member records insertion order, so
    // equal keys must keep rising indices.
    for (int i = 0; i < 1000; ++i) v.push_back({static_cast<int>(rng() % 20), i});
    tolerantSort(v, [](const auto &a, const auto &b) { return a.first < b.first ? -1 : a.first > b.first ? 1 : 0; });
    for (size_t i = 1; i < v.size(); ++i) {
        ASSERT_LE(v[i - 1].first, v[i].first);
        if (v[i - 1].first == v[i].first) {
            ASSERT_LT(v[i - 1].second, v[i].second);
        }
    }
}

TEST(TolerantSort, InconsistentComparisonKeepsEveryElement) {
    // A tolerance comparison: values within 1 are "equal", which is not transitive.
    std::vector<double> v;
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) v.push_back(static_cast<double>(rng() % 1000) / 10.0);
    std::vector<double> before = v;
    // Inside the tolerance, the comparator returns -1, 0 or 1 from a*7, so answers contradict each
    // other across pairs.
    tolerantSort(v, [](double a, double b) { return a < b - 1 ? -1 : a > b + 1 ? 1 : static_cast<int>(a * 7) % 3 - 1; });
    std::sort(before.begin(), before.end());
    // Sorting both copies normally shows that the same multiset came back, with no element lost or
    // duplicated.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, before);
}
