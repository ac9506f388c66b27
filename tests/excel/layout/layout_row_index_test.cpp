// The row tests through the group index against walking every group: whole
// pages built both ways from the same random lines must come out the same,
// bit for bit (regions, groups, boxes, counts, line order and line fields),
// and the tests called alone on regions changed between calls must agree.
#include "layout_test_util.h"

#include "PageRegionsBuilding.h"
#include "TextColumnGroup.h"
#include "TextRegion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace layouttest;

namespace {

// A page of rows of lines over a few column positions: jittered edges,
// some boxes right to left, some wide lines over several columns, single
// points, narrow dots, rows a little off their baseline, and column-group
// ids, so that rows cross groups, touch them in pairs and conflict.
void randomPage(unsigned seed, LineSet &set) {
    std::mt19937 rng(seed);
    auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int columns = 1 + pick(12);
    const double pitch = uni(3, 40);
    const int rows = 1 + pick(14);
    double base = 20;
    for (int r = 0; r < rows; ++r) {
        base += uni(0.5, 14);
        const double size = pick(4) == 0 ? uni(1, 20) : 10;
        for (int c = 0; c < columns; ++c) {
            if (pick(5) == 0) continue;
            double x0 = 10 + c * pitch + (pick(3) == 0 ? uni(-pitch, pitch) : 0);
            double x1 = x0 + (pick(4) == 0 ? uni(0, 3 * pitch) : uni(0.2, pitch * 0.8));
            if (pick(10) == 0) x1 = x0;
            if (pick(8) == 0) std::swap(x0, x1);
            const double b = base + (pick(4) == 0 ? uni(-4, 4) : 0);
            const int colGroup = pick(3) == 0 ? 0 : 1 + pick(3);
            const std::string text = pick(6) == 0 ? "a" : "ab";
            set.h(x0, x1, b, size, 0, colGroup, text);
        }
    }
}

std::string hex(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

void describe(const TextRegion &r, const std::map<const TextLine *, int> &number, std::string &out) {
    out += "R" + std::to_string(r.id) + " " + std::to_string(r.parentGroups) + " " +
           std::to_string(r.maxLines) + " " + std::to_string(r.ruleTwips) + " " + hex(r.xMin) + " " +
           hex(r.xMax) + " " + hex(r.yMin) + " " + hex(r.yMax) + "\n";
    for (const auto &g : r.groups) {
        out += " G" + std::to_string(g->colGroupId) + " " + std::to_string(g->offsetLines) + " " +
               std::to_string(g->rot) + " " + hex(g->xMin) + " " + hex(g->xMax) + " " + hex(g->yMin) +
               " " + hex(g->yMax) + (g->subRegion ? " open" : "") + ":";
        for (const TextLine *l : g->lines) out += " " + std::to_string(number.at(l));
        out += "\n";
        for (const auto &sub : g->subRegions) describe(*sub, number, out);
    }
}

std::string describe(const PageRegionsBuilding &b, const LineSet &set) {
    std::map<const TextLine *, int> number;
    std::string out;
    for (size_t k = 0; k < set.all.size(); ++k) {
        number[set.all[k]] = static_cast<int>(k);
        out += std::to_string(set.all[k]->gap) + "," + std::to_string(set.all[k]->cellId) + " ";
    }
    out += "\n";
    for (const auto &r : b.regions) describe(*r, number, out);
    return out;
}

PageRegionsBuilding *build(const LineSet &set, bool rowIndex) {
    const std::vector<TextBlock *> blocks = set.blockArray();
    return new PageRegionsBuilding(blocks.data(), static_cast<int>(blocks.size()), rowIndex);
}

TEST(PageRegionsRowIndex, WholePagesMatchWalkingEveryGroup) {
    int regions = 0, subRegions = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        LineSet indexedSet, walkedSet;
        randomPage(seed, indexedSet);
        randomPage(seed, walkedSet);
        std::unique_ptr<PageRegionsBuilding> indexed(build(indexedSet, true));
        std::unique_ptr<PageRegionsBuilding> walked(build(walkedSet, false));
        const std::string a = describe(*indexed, indexedSet), b = describe(*walked, walkedSet);
        ASSERT_EQ(a, b) << "seed " << seed;
        regions += indexed->nRegions();
        for (const auto &r : indexed->regions)
            for (const auto &g : r->groups) subRegions += static_cast<int>(g->subRegions.size());
    }
    // The pages reach the paths that end regions and keep sub-regions.
    EXPECT_GT(regions, 3000);
    EXPECT_GT(subRegions, 20);
}

TEST(PageRegionsRowIndex, RowTestsMatchOnRegionsChangedBetweenCalls) {
    int spans = 0, conflicts[3] = {0, 0, 0};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        LineSet indexedSet, walkedSet;
        randomPage(seed, indexedSet);
        randomPage(seed, walkedSet);
        std::unique_ptr<PageRegionsBuilding> indexed(build(indexedSet, true));
        std::unique_ptr<PageRegionsBuilding> walked(build(walkedSet, false));
        ASSERT_EQ(indexed->nLines, walked->nLines);
        std::mt19937 rng(seed);
        auto uni = [&rng](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        TextRegion r;
        for (int step = 0; step < 60 && indexed->nLines > 0; ++step) {
            // Grow, widen (either way round), or shrink the region's groups.
            const int what = static_cast<int>(rng() % 4);
            if (what == 0 || r.nGroups() == 0) {
                const double x0 = uni(0, 400), x1 = x0 + uni(-30, 60);
                r.addGroup(std::make_unique<TextColumnGroup>(x0, x1, 0, 1));
            } else if (what == 1) {
                TextColumnGroup &g = *r.groups[rng() % r.groups.size()];
                g.xMax += uni(-20, 20);
            } else if (what == 2 && r.nGroups() > 1) {
                r.groups.erase(r.groups.begin() + static_cast<long>(rng() % r.groups.size()));
            }
            for (int i = 0; i < indexed->nLines; ++i) {
                const bool s = indexed->rowSpansGroups(r, i);
                ASSERT_EQ(s, walked->rowSpansGroups(r, i)) << "seed " << seed << " line " << i;
                const int c = indexed->regionRowConflict(r, i);
                ASSERT_EQ(c, walked->regionRowConflict(r, i)) << "seed " << seed << " line " << i;
                spans += s;
                ++conflicts[c];
            }
            for (size_t k = 0; k < indexedSet.all.size(); ++k)
                ASSERT_EQ(indexedSet.all[k]->gap, walkedSet.all[k]->gap) << "seed " << seed;
        }
    }
    EXPECT_GT(spans, 1000);
    EXPECT_GT(conflicts[1], 1000);
    EXPECT_GT(conflicts[2], 100);
}

}  // namespace
