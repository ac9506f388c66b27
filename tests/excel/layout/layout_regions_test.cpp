/*
 * Unit tests of how lines are gathered into column groups, how groups are gathered into regions,
 * and how regions are built for a whole page. LineSet makes synthetic lines and blocks.
 * PageRegionsBuilding takes their block array and count, places the lines of rotation 0 or 2 into
 * regions, and puts rotated lines into the vertical region. A group can hold a sub-region for
 * side-by-side rows inside it, and closeSubRegion either keeps that sub-region or dissolves its
 * lines back into the group's sorted list. The fixture draws ruled tables into a
 * pdf_uline_processor and gives cell lines the store's ids, so that the building turns them into
 * table regions.
 */
#include "layout_test_util.h"

#include "PageRegionsBuilding.h"
#include "TextColumnGroup.h"
#include "TextPage.h"
#include "TextRegion.h"
#include "tk_exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace layouttest;

namespace {

// --- Column groups ---

TEST(TextColumnGroup, OffsetLinesThresholdsDifferBetweenFirstAndLaterLines) {
    struct Case {
        int firstGap, laterGap, offsetLines;
    };
    // A first line's gap counts when above 2 and a later line's when above 1, while 100 or more
    // never counts. So in the last case only the later line's 99 adds one.
    const Case cases[] = {
        {2, 0, 0},    // a first line needs more than 2
        {3, 0, 1},
        {0, 2, 1},    // a later line needs more than 1
        {0, 1, 0},
        {0, 100, 0},  // 100 or more never counts
        {100, 99, 1},
    };
    for (const Case &c : cases) {
        LineSet set;
        TextLine *a = set.h(50, 100, 100);
        TextLine *b = set.h(50, 100, 112);
        a->gap = c.firstGap;
        b->gap = c.laterGap;
        TextColumnGroup g(a);
        g.addLine(b);
        EXPECT_EQ(g.offsetLines, c.offsetLines) << c.firstGap << "/" << c.laterGap;
        // Each line's gap is back to 0 once it is in the group, the first line's as well as the
        // added one's.
        EXPECT_EQ(a->gap, 0);
        EXPECT_EQ(b->gap, 0);
    }
}

TEST(TextColumnGroup, AddLineWidensAndTakesTheFirstColumnGroupId) {
    LineSet set;
    TextLine *a = set.h(50, 100, 100, 10, 0, 0);
    TextLine *b = set.h(40, 90, 112, 10, 0, 4);
    TextLine *c = set.h(60, 120, 124, 10, 0, 7);
    TextColumnGroup g(a);
    g.addLine(b);
    g.addLine(c);
    // a's id 0 is passed over, b's 4 is the first id taken, and c's 7 does not replace it. The box
    // grows to x 40..120, from b's left edge to c's right edge.
    EXPECT_EQ(g.colGroupId, 4);
    EXPECT_DOUBLE_EQ(g.xMin, 40);
    EXPECT_DOUBLE_EQ(g.xMax, 120);
    EXPECT_DOUBLE_EQ(g.yMin, a->yMin);
    EXPECT_DOUBLE_EQ(g.yMax, c->yMax);
    EXPECT_EQ(g.nLines(), 3);
}

TEST(TextColumnGroup, CmpCountsEdgesWithinToleranceAsEqual) {
    struct Case {
        int rot;
        double a0, a1, b0, b1;  // near/far edges on the compared axis
        int expected;
    };
    // On rotation 0 the xMin edges decide: 1.1 apart still counts as equal, and 1.2 apart puts the
    // lower xMin first. On rotation 2 the xMax edges decide and the larger goes first, so 100
    // against 101.2 gives 1, while 101.0 is within tolerance.
    const Case cases[] = {
        {0, 100, 200, 101.1, 200, 0},
        {0, 100, 200, 101.2, 200, -1},
        {0, 101.2, 200, 100, 200, 1},
        {2, 0, 100, 0, 101.2, 1},   // rotation 2: larger xMax first
        {2, 0, 100, 0, 101.0, 0},
    };
    for (const Case &c : cases) {
        TextColumnGroup a(c.a0, c.a1, 0, 10), b(c.b0, c.b1, 0, 10);
        // Only a's rotation is set; b keeps its default.
        a.rot = c.rot;
        EXPECT_EQ(TextColumnGroup::cmp(&a, &b), c.expected) << c.rot << " " << c.a0 << " " << c.b0;
    }
}

TEST(TextColumnGroup, SubRegionOfSingleLineGroupsIsDissolvedAndSorted) {
    LineSet set;
    TextLine *a = set.h(50, 400, 100);
    TextLine *b = set.h(250, 350, 130);
    TextLine *c = set.h(50, 150, 130);
    TextColumnGroup g(a);
    g.subRegion = std::make_unique<TextRegion>();
    g.subRegion->addGroup(std::make_unique<TextColumnGroup>(b));
    g.subRegion->addGroup(std::make_unique<TextColumnGroup>(c));
    // Both sub-groups hold one line each, so the sub-region is dropped and b and c join g's lines.
    // At the equal base 130, c at x 50 sorts ahead of b at x 250.
    g.closeSubRegion(false);
    EXPECT_EQ(g.subRegion, nullptr);
    EXPECT_TRUE(g.subRegions.empty());
    EXPECT_EQ(g.lines, (std::vector<TextLine *>{a, c, b}));  // by base, then xMin
}

// Reference order for the tests below; applied with stable_sort, ties on both base and xMin keep
// the order in which the lines were added.
bool byBaseThenXMin(const TextLine *a, const TextLine *b) {
    return a->base != b->base ? a->base < b->base : a->xMin < b->xMin;
}

TEST(TextColumnGroup, BigGroupSortsItsDissolvedLinesOnceInTheSameOrder) {
    // Lines appended one by one, each time followed by a dissolved
    // sub-region of two lines; bases and left edges tie often.
    LineSet set;
    TextColumnGroup g(set.h(50, 400, 100));
    std::vector<TextLine *> added{g.lines[0]};
    auto sorted = [&added] {
        std::vector<TextLine *> v = added;
        std::stable_sort(v.begin(), v.end(), byBaseThenXMin);
        return v;
    };
    const size_t limit = TextColumnGroup::maxEagerSortLines;
    // Each round adds one line directly and two through a dissolved sub-region, until the group is
    // 300 lines past maxEagerSortLines.
    for (int i = 0; g.lines.size() < limit + 300; ++i) {
        // x varies over 50..54 and base over 100..139, so equal bases and left edges recur; for i
        // = 0, all three lines sit at x 50 with bases 101, 102 and 103.
        auto line = [&](int k) { return set.h(50 + (i * k) % 5, 400, 100 + (i * 7 + k) % 40); };
        TextLine *a = line(1), *b = line(2), *c = line(3);
        g.addLine(a);
        g.subRegion = std::make_unique<TextRegion>();
        g.subRegion->addGroup(std::make_unique<TextColumnGroup>(b));
        g.subRegion->addGroup(std::make_unique<TextColumnGroup>(c));
        g.closeSubRegion(false);
        added.insert(added.end(), {a, b, c});
        if (g.lines.size() <= limit) {
            ASSERT_EQ(g.lines, sorted()) << "at " << g.lines.size();  // sorted at once
            EXPECT_EQ(g.unsortedLines, 0u);
        }
    }
    // Past the limit the whole group counts as unsorted until finishLineSort runs, and
    // finishLineSort must then give the same order as the eager sort.
    EXPECT_EQ(g.unsortedLines, g.lines.size());
    g.finishLineSort();
    EXPECT_EQ(g.unsortedLines, 0u);
    EXPECT_EQ(g.lines, sorted());
}

TEST(TextColumnGroup, SubRegionIsKeptUnlessManyGroups) {
    for (const bool many : {false, true}) {
        LineSet set;
        TextLine *a = set.h(50, 400, 100);
        TextColumnGroup g(a);
        g.subRegion = std::make_unique<TextRegion>();
        TextRegion &s = *g.subRegion;
        s.addGroup(std::make_unique<TextColumnGroup>(set.h(50, 150, 130)));
        s.addGroup(std::make_unique<TextColumnGroup>(set.h(250, 350, 130)));
        s.groups[0]->addLine(set.h(50, 150, 142));
        // The first sub-group has two lines. Without many, the sub-region is kept and g's box
        // reaches down to its yMax; with many, it is dissolved and its three lines join g's one.
        g.closeSubRegion(many);
        EXPECT_EQ(g.subRegion, nullptr);
        EXPECT_EQ(g.subRegions.size(), many ? 0u : 1u);
        EXPECT_EQ(g.nLines(), many ? 4 : 1);
        if (!many) {
            EXPECT_DOUBLE_EQ(g.yMax, g.subRegions[0]->yMax);
        }
    }
}

// --- Region tests ---

TEST(TextRegion, LineFitsGroup) {
    struct Case {
        const char *name;
        double x0, x1, baseShift;
        int groupLines, groupColId, lineColId;
        bool fits;
    };
    // The group covers x 100..200 at base 100. A line at 150..250 overlaps it by half and fits. A
    // line at 190..290 overlaps by 10 and fits on the same base but not 6.5 lower. A line starting
    // at 201 fits beside a one-line group but not beside a two-line one. Differing column group
    // ids refuse the small overlap but not the wide one, and 300..400 never fits.
    const Case cases[] = {
        {"WideOverlap", 150, 250, 0, 1, 0, 0, true},
        {"SmallOverlapSameRow", 190, 290, 0, 1, 0, 0, true},
        {"SmallOverlapHalfRowApart", 190, 290, 6.5, 1, 0, 0, false},
        {"JustRightOfLastSingleLineGroup", 201, 300, 0, 1, 0, 0, true},
        {"JustRightOfTwoLineGroup", 201, 300, 0, 2, 0, 0, false},
        {"OtherColumnGroupRefused", 190, 290, 0, 1, 3, 5, false},
        {"OtherColumnGroupWideOverlapFits", 150, 250, 0, 1, 3, 5, true},
        {"SameColumnGroupFits", 190, 290, 0, 1, 3, 3, true},
        {"FarRight", 300, 400, 0, 1, 0, 0, false},
    };
    for (const Case &c : cases) {
        LineSet set;
        TextRegion r;
        auto g = std::make_unique<TextColumnGroup>(set.h(100, 200, 100));
        g->colGroupId = c.groupColId;
        // Pushing the same line again raises the group's line count without changing its box.
        for (int i = 1; i < c.groupLines; ++i) g->lines.push_back(g->lines[0]);
        r.addGroup(std::move(g));
        r.maxLines = 1;
        TextLine *l = set.h(c.x0, c.x1, 100 + c.baseShift, 10, 0, c.lineColId);
        EXPECT_EQ(r.lineFitsGroup(l, 0), c.fits) << c.name;
    }
}

TEST(TextRegion, TableRegionBoxIsOnlyWidenedByGroups) {
    TextRegion r;
    r.ruleTwips = 6;
    r.xMin = 0;
    r.xMax = 300;
    r.yMin = 10;
    r.yMax = 50;
    // The group's box, 20..100 by 20..30, lies inside the preset 0..300 by 10..50, so the region's
    // edges stay as they were and it still counts as a table.
    r.addGroup(std::make_unique<TextColumnGroup>(20, 100, 20, 30));
    EXPECT_DOUBLE_EQ(r.xMin, 0);
    EXPECT_DOUBLE_EQ(r.xMax, 300);
    EXPECT_DOUBLE_EQ(r.yMin, 10);
    EXPECT_TRUE(r.isTable());
}

// --- Building ---

PageRegionsBuilding build(const LineSet &set) {
    // blockArray gathers the set's blocks into the array and count that the builder's constructor
    // takes.
    const auto blocks = set.blockArray();
    return PageRegionsBuilding(blocks.data(), static_cast<int>(blocks.size()));
}

// A multiset keeps duplicates, so a line placed twice shows up as a difference.
std::multiset<const TextLine *> asSet(const std::vector<const TextLine *> &v) { return {v.begin(), v.end()}; }

TEST(PageRegionsBuilding, TableLineWithoutStoreIsAnInternalError) {
    LineSet set;
    // 10001 lies in the range of ids the store hands to cell lines (10000 and up), but no store is
    // set up here, so building throws.
    set.h(50, 100, 100, 10, 10001);
    EXPECT_THROW(build(set), tk_exception);
}

TEST(PageRegionsBuilding, EmptyPageHasNoRegions) {
    // A null block array with a count of zero is accepted and yields no regions and no lines.
    PageRegionsBuilding b(nullptr, 0);
    EXPECT_EQ(b.nRegions(), 0);
    EXPECT_EQ(b.nLines, 0);
}

TEST(PageRegionsBuilding, AllVerticalTextGoesToTheVerticalRegionOnly) {
    LineSet set;
    for (int blk = 0; blk < 2; ++blk) {
        TextBlock *block = set.block(1);
        set.line(block, vword(100, 300, 50 + 40 * blk, 10));
        set.line(block, vword(100, 250, 62 + 40 * blk, 10));
    }
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 1);
    EXPECT_EQ(b.regions[0]->id, TextRegion::verticalTextId);
    EXPECT_EQ(b.regions[0]->nGroups(), 2);
    EXPECT_EQ(b.regions[0]->groups[0]->nLines(), 2);
    // The rotated lines go only to the vertical region, one group per block, and are not counted
    // in nLines.
    EXPECT_EQ(b.nLines, 0);
}

TEST(PageRegionsBuilding, NarrowOneCharacterLineIsNotPlaced) {
    LineSet set;
    // A one-character line only 0.2 points wide gets no region at all.
    set.h(100, 100.2, 100, 10, 0, 0, ".");
    PageRegionsBuilding b = build(set);
    EXPECT_EQ(b.nRegions(), 0);
}

TEST(PageRegionsBuilding, TwoColumnsMakeOneRegionOfTwoGroups) {
    LineSet set;
    std::vector<TextLine *> left, right;
    for (int row = 0; row < 3; ++row) {
        right.push_back(set.h(300, 450, 100 + 12 * row));  // made first: block order must not matter
        left.push_back(set.h(50, 200, 100 + 12 * row));
    }
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 1);
    const TextRegion &r = *b.regions[0];
    EXPECT_EQ(r.id, 0);
    ASSERT_EQ(r.nGroups(), 2);
    EXPECT_EQ(r.groups[0]->lines, left);
    EXPECT_EQ(r.groups[1]->lines, right);
    EXPECT_EQ(r.maxLines, 3);
}

TEST(PageRegionsBuilding, RegionEnds) {
    struct Case {
        const char *name;
        double secondBase, secondSize;
        int regions;
    };
    const Case cases[] = {
        {"NextLineSameSize", 112, 10, 1},
        {"FontSizeJump", 130, 25, 2},
        {"BelowWithinFourSizes", 150, 10, 1},
        {"BelowBeyondFourSizes", 160, 10, 2},
    };
    for (const Case &c : cases) {
        LineSet set;
        set.h(50, 200, 100, 10);
        set.h(50, 200, c.secondBase, c.secondSize);
        PageRegionsBuilding b = build(set);
        EXPECT_EQ(b.nRegions(), c.regions) << c.name;
        // Each region's id equals its index in regions.
        for (int i = 0; i < b.nRegions(); ++i) EXPECT_EQ(b.regions[i]->id, i) << c.name;
    }
}

TEST(PageRegionsBuilding, RegionEndsAlignedLineTestsNeedMoreThanTwoGroups) {
    // Groups 50..150, 200..300 (and 350..450) of one line each on baseline
    // 100; the line tested lies 47 points below the region, which ends it
    // (more than 4 sizes) unless it lines up with a group or a group's line.
    struct Case {
        const char *name;
        double x0, x1, base;
        int groups;
        bool ends;
    };
    // At base 160, a line starting at 200 matches the second group's left edge and keeps the
    // region only when there are three groups; at base 200 it ends the region regardless. A line
    // from 50 to 120 lies inside the first group and keeps the region with three groups, while
    // 50..170 runs past that group's right edge and 60..120 shares no edge, so both end it.
    const Case cases[] = {
        {"LeftEdgeOfSecondGroup", 200, 320, 160, 3, false},
        {"LeftEdgeOfSecondGroupTwoGroups", 200, 320, 160, 2, true},
        {"LeftEdgeOfSecondGroupEightSizesBelow", 200, 320, 200, 3, true},
        {"LeftEdgeOfFirstGroupOnlyNotInside", 50, 170, 160, 3, true},
        {"InsideFirstGroupAtItsLinesEdge", 50, 120, 160, 3, false},
        {"InsideFirstGroupAtItsLinesEdgeTwoGroups", 50, 120, 160, 2, true},
        {"InsideFirstGroupNoEdgeShared", 60, 120, 160, 3, true},
    };
    for (const Case &c : cases) {
        LineSet groupLines, tested;
        TextRegion r;
        const double lefts[] = {50, 200, 350};
        for (int g = 0; g < c.groups; ++g)
            r.addGroup(std::make_unique<TextColumnGroup>(groupLines.h(lefts[g], lefts[g] + 100, 100)));
        tested.h(c.x0, c.x1, c.base);
        PageRegionsBuilding b = build(tested);
        EXPECT_EQ(b.regionEnds(r, 0), c.ends) << c.name;
    }
}

TEST(PageRegionsBuilding, LineSpanningTwoGroupsStartsANewRegion) {
    LineSet set;
    for (int row = 0; row < 2; ++row) {
        set.h(50, 200, 100 + 12 * row);
        set.h(300, 450, 100 + 12 * row);
    }
    // A line running across both columns cannot join either group, so it starts region 1.
    TextLine *wide = set.h(50, 450, 124);
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 2);
    EXPECT_EQ(b.regions[0]->nGroups(), 2);
    ASSERT_EQ(b.regions[1]->nGroups(), 1);
    EXPECT_EQ(b.regions[1]->groups[0]->lines, (std::vector<TextLine *>{wide}));
    EXPECT_EQ(b.regions[1]->id, 1);
}

TEST(PageRegionsBuilding, RowOfTwoColumnGroupsInOneGroupEndsTheRegion) {
    // With ids 1 and 2 the two row lines belong to different column groups and end the region;
    // with 1 and 1 they stay in the region's single column.
    for (const int secondId : {2, 1}) {
        LineSet set;
        set.h(50, 400, 100);
        set.h(50, 400, 112);
        TextLine *a = set.h(50, 150, 124, 10, 0, 1);
        TextLine *c = set.h(250, 350, 124, 10, 0, secondId);
        PageRegionsBuilding b = build(set);
        if (secondId == 2) {
            // Two different column groups side by side: a new region of two groups.
            ASSERT_EQ(b.nRegions(), 2);
            ASSERT_EQ(b.regions[1]->nGroups(), 2);
            EXPECT_EQ(b.regions[1]->groups[0]->lines, (std::vector<TextLine *>{a}));
            EXPECT_EQ(b.regions[1]->groups[1]->lines, (std::vector<TextLine *>{c}));
        } else {
            // One column group: the row stays in the region's column.
            ASSERT_EQ(b.nRegions(), 1);
            EXPECT_EQ(placedLines(b).size(), 4u);
        }
    }
}

TEST(PageRegionsBuilding, SideBySideRowsInsideAColumnBecomeASubRegion) {
    for (const int rows : {1, 2}) {
        LineSet set;
        TextLine *t1 = set.h(50, 400, 100);
        TextLine *t2 = set.h(50, 400, 112);
        std::vector<TextLine *> a, bLines;
        for (int row = 0; row < rows; ++row) {
            a.push_back(set.h(50, 150, 130 + 12 * row));
            bLines.push_back(set.h(250, 350, 130 + 12 * row));
        }
        // t3 comes 16 points below the last row and runs back across the full column width.
        TextLine *t3 = set.h(50, 400, 130 + 12 * rows + 16);
        PageRegionsBuilding b = build(set);
        ASSERT_EQ(b.nRegions(), 1) << rows;
        const TextRegion &r = *b.regions[0];
        ASSERT_EQ(r.nGroups(), 1);
        const TextColumnGroup &g = *r.groups[0];
        if (rows == 2) {
            ASSERT_EQ(g.subRegions.size(), 1u);
            const TextRegion &sub = *g.subRegions[0];
            EXPECT_EQ(sub.id, 0);
            EXPECT_EQ(sub.parentGroups, 1);
            ASSERT_EQ(sub.nGroups(), 2);
            EXPECT_EQ(sub.groups[0]->lines, a);
            EXPECT_EQ(sub.groups[1]->lines, bLines);
            EXPECT_EQ(g.lines, (std::vector<TextLine *>{t1, t2, t3}));
        } else {
            // One line per group: not kept, its lines join the column.
            EXPECT_TRUE(g.subRegions.empty());
            EXPECT_EQ(g.lines, (std::vector<TextLine *>{t1, t2, a[0], bLines[0], t3}));
        }
    }
}

TEST(PageRegionsBuilding, NoLineIsLostOnAMixedPage) {
    LineSet set;
    for (int row = 0; row < 40; ++row) {
        // Left lines vary in width. Right lines skip every fourth row, shift their base by up to
        // 2.8 points and switch to size 14 every seventh row. A narrow size-8 third column appears
        // every sixth row.
        set.h(50, 200 + (row % 3) * 20, 100 + 12 * row, 10);
        if (row % 4 != 1) set.h(300, 450, 100 + 12 * row + (row % 5) * 0.7, row % 7 == 0 ? 14 : 10);
        if (row % 6 == 0) set.h(480, 560, 100 + 12 * row, 8);
    }
    PageRegionsBuilding b = build(set);
    EXPECT_EQ(asSet(placedLines(b)), asSet({set.all.begin(), set.all.end()}));
}

TEST(PageRegionsBuilding, RowTestsSeeLinesWhoseBoxRunsRightToLeft) {
    // Glyphs of negative width leave xMax left of xMin; overlaps still count
    // over the whole extent, so such a row touches groups on either order.
    LineSet set;
    set.h(400, 50, 100);
    set.h(420, 60, 100);
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nLines, 2);
    TextRegion r;
    r.addGroup(std::make_unique<TextColumnGroup>(100, 150, 90, 110));
    r.addGroup(std::make_unique<TextColumnGroup>(250, 300, 90, 110));
    EXPECT_TRUE(b.rowSpansGroups(r, 0));
    EXPECT_EQ(b.rowConflict(*r.groups[0], 0), 1);
    EXPECT_EQ(b.regionRowConflict(r, 0), 1);
    // A group stored right to left is seen over its whole extent too.
    TextColumnGroup reversed(150, 100, 90, 110);
    LineSet plain;
    plain.h(110, 120, 100);
    plain.h(130, 140, 100);
    PageRegionsBuilding p = build(plain);
    EXPECT_EQ(p.rowConflict(reversed, 0), 1);
}

TEST(PageRegionsBuilding, RowTestsLookAtMaxRowLinesAtMost) {
    // One row: a first line, then lines 0.6 points lower, further right one
    // by one. Walking the row from the first line raises each walked line's
    // gap to 1.
    const int limit = PageRegionsBuilding::maxRowLines;
    for (const int n : {limit - 1, limit, limit + 1, limit + 40}) {
        LineSet set;
        set.h(100, 105, 100);
        // Each further line lies 0.6 points lower and 0.0001 further right, so all n lines fall in
        // one row.
        for (int k = 1; k < n; ++k) set.h(100 + k * 0.0001, 105, 100.6);
        PageRegionsBuilding b = build(set);
        ASSERT_EQ(b.nLines, n);
        EXPECT_EQ(b.lines[0], set.all[0]);
        EXPECT_EQ(placedLines(b).size(), static_cast<size_t>(n));
        for (TextLine *l : set.all) EXPECT_EQ(l->gap, 0);  // reset when placed
        TextRegion none;
        EXPECT_FALSE(b.rowSpansGroups(none, 0));
        int walked = 0;
        for (TextLine *l : set.all) walked += l->gap == 1;
        EXPECT_EQ(walked, std::min(n, limit)) << "lines " << n;
    }
}

TEST(PageRegionsBuilding, GlyphsPiledInOneSpotAreAllPlacedOnce) {
    // Far more lines in one row than the row tests look at, each a group of
    // its own or dissolved into the first one again and again.
    TextPage page;
    const int n = 3 * PageRegionsBuilding::maxRowLines;
    for (int i = 0; i < n; ++i) {
        // Left edges spread over less than half a point, in an order unlike i, all on one
        // baseline, so the n words pile up in one spot.
        const double x = 100 + ((i * 7919) % 1000) * 0.0005;
        page.addWord(new TextWord(0, x, x + 5, 84, 94, 92, 10,
                                  std::u32string(1, static_cast<char32_t>(0x4E00 + i)), nullptr, i));
    }
    page.coalesce();
    std::vector<const TextLine *> all;
    for (const TextBlock *blk : page.blocks)
        for (const TextLine *l = blk->lines; l; l = l->next) all.push_back(l);
    ASSERT_EQ(all.size(), static_cast<size_t>(n));
    PageRegionsBuilding b(page.blocks.data(), page.nBlocks);
    const std::vector<const TextLine *> placed = placedLines(b);
    EXPECT_EQ(placed.size(), all.size());
    EXPECT_EQ(asSet(placed), asSet(all));
    size_t biggest = 0;
    for (const auto &r : b.regions)
        for (const auto &g : r->groups) {
            // No group is left with a pending sort once building has finished.
            EXPECT_EQ(g->unsortedLines, 0u);
            biggest = std::max(biggest, g->lines.size());
        }
    EXPECT_GT(biggest, TextColumnGroup::maxEagerSortLines);  // the deferred sort ran
}

// --- Tables (cells from the ruling-line store) ---

class RegionTables : public ::testing::Test {
protected:
    // Held by pointer: the store's destructor may throw.
    std::unique_ptr<pdf_uline_processor> storage = std::make_unique<pdf_uline_processor>(1);
    pdf_uline_processor &store = *storage;
    LineSet set;

    // Draws a table and returns its number.
    int table(const std::vector<double> &rows, const std::vector<double> &cols) {
        drawGrid(store, rows, cols);
        return 0;
    }
    void buildTables() { store.tableBuilding(); }
    // A line inside cell `cell` of table `number`, with the store's cell id.
    TextLine *cellLine(int number, int cell, double width = 30) {
        const auto *t = store.table(number);
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        const auto &c = t->cells.at(static_cast<size_t>(cell));
        // The word starts 3 points inside the cell's left edge, with its base 4 below c.yMax at
        // size 8, so its box falls inside that cell.
        const double base = c.yMax - 4;
        TextWord *w = hword(c.xMin + 3, c.xMin + 3 + width, base, 8);
        // The store's id for the word's box is what marks the line as a cell line; cell ids are
        // 10000 and up.
        const int id = store.process_is_inCell(w->xMin, w->xMax, w->yMin, w->yMax);
        EXPECT_GE(id, 10000);
        return set.line(set.block(0), w, id);
    }
};

TEST_F(RegionTables, TableInsideOneGroupIsHeldBySubRegion) {
    // The table spans x 100..300, inside the column of lines at 50..400, so it is expected as a
    // sub-region of that single group.
    table({130, 150, 170}, {100, 200, 300});
    buildTables();
    ASSERT_EQ(store.table_count(), 1u);
    TextLine *t1 = set.h(50, 400, 100);
    TextLine *t2 = set.h(50, 400, 112);
    std::vector<TextLine *> cells;
    for (int c : {0, 1, 2, 3}) cells.push_back(cellLine(1, c));
    TextLine *t3 = set.h(50, 400, 200);
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 1);
    const TextRegion &r = *b.regions[0];
    ASSERT_EQ(r.nGroups(), 1);
    const TextColumnGroup &g = *r.groups[0];
    EXPECT_EQ(g.lines, (std::vector<TextLine *>{t1, t2, t3}));
    ASSERT_EQ(g.subRegions.size(), 1u);
    const TextRegion &tbl = *g.subRegions[0];
    EXPECT_TRUE(tbl.isTable());
    EXPECT_EQ(tbl.id, 0);
    EXPECT_EQ(tbl.parentGroups, 1);
    ASSERT_EQ(tbl.nGroups(), 2);
    EXPECT_EQ(tbl.groups[0]->lines, (std::vector<TextLine *>{cells[0], cells[2]}));
    EXPECT_EQ(tbl.groups[1]->lines, (std::vector<TextLine *>{cells[1], cells[3]}));
    for (TextLine *l : cells) EXPECT_LE(l->cellId, -10000);  // placed
    // ruleTwips is the table's rule thickness times 20, converting points to twips, truncated to
    // int.
    EXPECT_EQ(tbl.ruleTwips, static_cast<int>(store.table(1)->thickness * 20));
}

TEST_F(RegionTables, TableAcrossTwoGroupsIsATopLevelRegion) {
    // Here the table spans 100..400 and overlaps both groups, 50..200 and 300..450, so it becomes
    // a region of its own that no group holds.
    table({130, 150, 170}, {100, 250, 400});
    buildTables();
    set.h(50, 200, 100);
    set.h(300, 450, 100);
    for (int c : {0, 1, 2, 3}) cellLine(1, c);
    set.h(50, 200, 200);
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 3);
    EXPECT_EQ(b.regions[0]->id, 0);
    EXPECT_EQ(b.regions[0]->nGroups(), 2);
    EXPECT_EQ(b.regions[1]->id, 1);
    EXPECT_TRUE(b.regions[1]->isTable());
    EXPECT_EQ(b.regions[1]->parentGroups, 0);
    EXPECT_EQ(b.regions[2]->id, 2);
    EXPECT_EQ(asSet(placedLines(b)), asSet({set.all.begin(), set.all.end()}));
}

TEST_F(RegionTables, FirstLineInATableGivesTableIdZeroThenTextIdOne) {
    table({130, 150, 170}, {100, 200, 300});
    buildTables();
    for (int c : {3, 0, 1}) cellLine(1, c);  // cell 2 stays empty
    set.h(50, 300, 200);
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 2);
    EXPECT_TRUE(b.regions[0]->isTable());
    EXPECT_EQ(b.regions[0]->id, 0);
    EXPECT_FALSE(b.regions[1]->isTable());
    EXPECT_EQ(b.regions[1]->id, 1);
}

TEST_F(RegionTables, LinesGoToTheColumnOfTheirCellIndex) {
    table({130, 145, 160, 175}, {100, 160, 220, 280});
    buildTables();
    std::vector<TextLine *> byCell;
    for (int c = 0; c < 9; ++c) byCell.push_back(cellLine(1, c, 20));
    PageRegionsBuilding b = build(set);
    ASSERT_EQ(b.nRegions(), 1);
    const TextRegion &tbl = *b.regions[0];
    ASSERT_EQ(tbl.nGroups(), 3);
    // Cells are numbered row by row in the 3 by 3 grid, so cell c goes to the group of column c %
    // 3.
    for (int c = 0; c < 9; ++c) {
        const auto &lines = tbl.groups[static_cast<size_t>(c % 3)]->lines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), byCell[static_cast<size_t>(c)]), lines.end()) << c;
    }
}

TEST_F(RegionTables, SecondWiderTableInARowKeepsItsText) {
    // A column holding a table, then straight below a wider table that no
    // group of the region encloses.
    table({130, 150, 170}, {60, 150, 240});
    table({190, 210, 230}, {40, 220, 400});
    buildTables();
    ASSERT_EQ(store.table_count(), 2u);
    set.h(50, 250, 100);
    set.h(50, 250, 112);
    for (int c : {0, 1, 2, 3}) cellLine(1, c);
    for (int c : {0, 1, 2, 3}) cellLine(2, c);
    testing::internal::CaptureStdout();
    PageRegionsBuilding b = build(set);
    // One error line is printed for this layout, yet every line still lands in a region.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in PageRegionsBuilding\n");
    EXPECT_EQ(asSet(placedLines(b)), asSet({set.all.begin(), set.all.end()}));
    ASSERT_EQ(b.nRegions(), 2);
    EXPECT_EQ(b.regions[0]->groups[0]->subRegions.size(), 1u);
    EXPECT_TRUE(b.regions[1]->isTable());
    EXPECT_EQ(b.regions[1]->id, 1);
}

}  // namespace
