/*
 * Tests ColumnGrid. addInterval merges an interval's ends into a sorted edge list, with tolerances
 * that depend on the interval's width and on originX. firstColumn and lastColumn map an x to
 * zero-based column indices with small slack at the edges. build collects originX and edges from
 * every non-vertical region's groups, including groups' sub-regions, and sets columnCount to one
 * less than the edge count.
 */
#include "ColumnGrid.h"
#include "PageRegionsBuilding.h"
#include "TextColumnGroup.h"
#include "TextRegion.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace textlayer;

namespace {

struct Interval {
    double a, b;
};

struct MergeCase {
    const char *name;
    double originX;
    std::vector<Interval> intervals;
    // Only addInterval runs in these cases, so the expected edges precede what build does
    // afterwards.
    std::vector<double> edges;  // after the intervals, before build's last step
};

// Parameterised tests are named by the case.
void PrintTo(const MergeCase &c, std::ostream *os) { *os << c.name; }

class ColumnGridMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ColumnGridMerge, Edges) {
    const MergeCase &c = GetParam();
    ColumnGrid grid;
    // originX is set first because it decides what merges at the left: a value left of it is
    // ignored, and one within 10 of it is absorbed.
    grid.originX = c.originX;
    for (const Interval &i : c.intervals) grid.addInterval(i.a, i.b);
    EXPECT_EQ(grid.edges, c.edges);
}

// Worked cases: origin 30 lies 20 left of 50, so it becomes its own edge, while origin 45 replaces
// 50. An end at 304 moves the edge at 300, but 311 is appended. For 106..112 both ends stay, while
// for 106..115 the 106 merges into 100. 60..40 is dropped. A zero-width 50 is inserted, but 100
// already exists.
const MergeCase mergeCases[] = {
    {"OneGroupAtOrigin", 50, {{50, 250}}, {50, 250}},
    {"OriginFarLeftAddsEdge", 30, {{50, 250}}, {30, 50, 250}},
    {"OriginWithinTenAbsorbsLeftEnd", 45, {{50, 250}}, {45, 250}},
    {"WideIntervalNearInnerEdgesChangesNothing", 0, {{0, 300}, {100, 200}, {95, 205}}, {0, 100, 200, 300}},
    {"RightEndJustBeyondMovesLastEdge", 0, {{0, 300}, {150, 304}}, {0, 150, 304}},
    {"RightEndFarBeyondIsAppended", 0, {{0, 300}, {150, 311}}, {0, 150, 300, 311}},
    {"SixPointIntervalMergesWithinFive", 0, {{0, 100}, {100, 200}, {106, 112}}, {0, 100, 106, 112, 200}},
    {"NinePointIntervalMergesWithinTen", 0, {{0, 100}, {100, 200}, {106, 115}}, {0, 100, 115, 200}},
    {"BackwardsIntervalIgnored", 0, {{0, 100}, {60, 40}}, {0, 100}},
    {"ZeroWidthInsertsOnlyBetweenEdges", 0, {{0, 100}, {100, 200}, {50, 50}, {100, 100}}, {0, 50, 100, 200}},
    {"ValueLeftOfOriginIgnored", 50, {{50, 250}, {10, 120}}, {50, 120, 250}},
    // Width 5e-16: tolerance 10 / 18e15, so the right end merges with the left.
    {"TinyIntervalKeepsItsTolerance", 0, {{0, 100}, {1e-15, 1.5e-15}}, {0, 1e-15, 100}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ColumnGridMerge, ::testing::ValuesIn(mergeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Widths down to the smallest denormal, a NaN end and an infinite end must all return, leaving at
// least two edges in nondecreasing order.
TEST(ColumnGrid, TinyAndNonFiniteIntervalsTerminate) {
    ColumnGrid grid;
    grid.originX = 0;
    grid.addInterval(0, 100);
    const double tiny[] = {1e-300, 1e-12, 4.9e-324, 1e-3};
    for (double d : tiny) grid.addInterval(50, 50 + d);
    grid.addInterval(std::nan(""), 10);
    grid.addInterval(10, std::numeric_limits<double>::infinity());
    EXPECT_GE(grid.edges.size(), 2u);
    for (size_t i = 1; i < grid.edges.size(); ++i) EXPECT_LE(grid.edges[i - 1], grid.edges[i]);
}

struct LookupCase {
    double x;
    int first, last;
};

TEST(ColumnGrid, LookupsNearEdges) {
    ColumnGrid grid;
    grid.edges = {0, 100, 200};
    grid.columnCount = 2;
    // With edges 0, 100 and 200, column 0 is 0..100 and column 1 is 100..200. An x left of 0 maps
    // to column 0.
    const LookupCase cases[] = {
        {98, 1, 0},     // 2 left of the edge at 100: begins in the column from 100
        {96.5, 0, 0},   // 3.5 left of it: begins left of it
        {100.5, 1, 0},  // 0.5 right of the edge: ends in the column that ends at 100
        {101.5, 1, 1},  // 1.5 right of it: ends right of it
        {-50, 0, 0},
        {500, 1, 1},  // beyond the last edge: the last column
    };
    for (const LookupCase &c : cases) {
        EXPECT_EQ(grid.firstColumn(c.x), c.first) << c.x;
        EXPECT_EQ(grid.lastColumn(c.x), c.last) << c.x;
    }
}

// Each interval becomes one TextColumnGroup in a region with the given id; the id defaults to 0.
std::unique_ptr<TextRegion> regionOf(const std::vector<Interval> &groups, int id = 0) {
    auto r = std::make_unique<TextRegion>(id);
    for (const Interval &g : groups) r->addGroup(std::make_unique<TextColumnGroup>(g.a, g.b, 0, 10));
    return r;
}

// An empty PageRegionsBuilding leaves no edges, and both lookups then return 0.
TEST(ColumnGrid, BuildWithoutRegionsHasNoColumns) {
    PageRegionsBuilding regions(nullptr, 0);
    ColumnGrid grid;
    grid.build(regions);
    EXPECT_EQ(grid.columnCount, 0);
    EXPECT_TRUE(grid.edges.empty());
    EXPECT_EQ(grid.firstColumn(10), 0);
    EXPECT_EQ(grid.lastColumn(10), 0);
}

TEST(ColumnGrid, BuildOneGroupGivesOneColumn) {
    PageRegionsBuilding regions(nullptr, 0);
    regions.regions.push_back(regionOf({{50, 250}}));
    ColumnGrid grid;
    grid.build(regions);
    // originX is the leftmost group edge, and build keeps a pointer to the regions it used.
    EXPECT_EQ(grid.originX, 50);
    EXPECT_EQ(grid.edges, (std::vector<double>{50, 250}));
    EXPECT_EQ(grid.columnCount, 1);
    EXPECT_EQ(grid.regions, &regions);
}

// The vertical-text region's 0..40 affects neither origin nor edges, which is why the origin is
// 30, not 0. Four edges give three columns.
TEST(ColumnGrid, BuildSkipsVerticalTextAndUsesEveryRegionForOrigin) {
    PageRegionsBuilding regions(nullptr, 0);
    regions.regions.push_back(regionOf({{0, 40}}, TextRegion::verticalTextId));
    regions.regions.push_back(regionOf({{50, 250}}));
    regions.regions.push_back(regionOf({{30, 100}, {150, 250}}, 1));
    ColumnGrid grid;
    grid.build(regions);
    EXPECT_EQ(grid.originX, 30);
    // Region 1: [50,250] with origin 30; region 2: 30..150 and 150..250.
    EXPECT_EQ(grid.edges, (std::vector<double>{30, 50, 150, 250}));
    EXPECT_EQ(grid.columnCount, 3);
}

TEST(ColumnGrid, GroupWithSubRegionContributesItsColumnsAndWideMargins) {
    PageRegionsBuilding regions(nullptr, 0);
    auto top = regionOf({{0, 300}});
    auto sub = regionOf({{20, 100}, {100, 200}}, 0);
    top->groups[0]->subRegions.push_back(std::move(sub));
    regions.regions.push_back(std::move(top));
    ColumnGrid grid;
    grid.build(regions);
    // Left margin 20 > 10: 0..20; columns 20..100, 100..200; right margin 100 > 10.
    EXPECT_EQ(grid.edges, (std::vector<double>{0, 20, 100, 200, 300}));
    // Five edges give four columns; the sub-region's split at 100 shows through the top group's
    // single interval.
    EXPECT_EQ(grid.columnCount, 4);
}

}  // namespace
