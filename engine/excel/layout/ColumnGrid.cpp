#include "ColumnGrid.h"

#include "PageRegionsBuilding.h"
#include "TextColumnGroup.h"
#include "TextRegion.h"

#include <algorithm>
#include <cmath>

namespace textlayer {

namespace {

// Start value of originX before any region is seen, points.
constexpr double noOriginX = 9999.0;
// A first interval's left end gets its own edge when it lies more than this
// right of originX; a group's margin around its sub-regions becomes a column
// when wider than this. Points.
constexpr double minMarginWidth = 10.0;
// Intervals at least this wide merge with the full tolerance, points.
constexpr double fullToleranceWidth = 9.0;
// Merge tolerance of a wide interval, points; narrower intervals divide it.
constexpr double fullTolerance = 10.0;
// A range starting less than this before an edge begins right of it, points.
constexpr double firstColumnLead = 3.0;
// A range ending at most this after an edge ends left of it, points.
constexpr double lastColumnTrail = 1.0;

// Tolerance for an interval of width d: 10 / k with k = 1 when d >= 9, else
// the smallest integer k >= 2 with d >= 9 / k. Found in closed form (a
// counting loop would never end for d = 0 and spin for tiny d); d = 0, and
// a d so small that 9 / d overflows, get tolerance 0, so their ends merge
// only with edges they equal.
double mergeTolerance(double d) {
    if (d >= fullToleranceWidth) return fullTolerance;
    if (!(d > 0)) return 0.0;
    double k = std::max(2.0, std::ceil(fullToleranceWidth / d));
    if (!std::isfinite(k)) return 0.0;
    // ceil of a rounded quotient may be one off the loop's answer.
    if (k > 2 && d >= fullToleranceWidth / (k - 1)) k -= 1;
    if (d < fullToleranceWidth / k) k += 1;
    return fullTolerance / k;
}

}  // namespace

ColumnGrid &ColumnGrid::build(const PageRegionsBuilding &regionsA) {
    regions = &regionsA;
    edges.clear();
    columnCount = 0;
    originX = noOriginX;
    for (const auto &region : regionsA.regions)
        if (region->id != TextRegion::verticalTextId && region->xMin < originX) originX = region->xMin;

    for (const auto &region : regionsA.regions) {
        if (region->id == TextRegion::verticalTextId) continue;
        const int nGroups = region->nGroups();
        for (int k = 0; k < nGroups; ++k) {
            const TextColumnGroup &g = *region->groups[k];
            if (g.subRegions.empty()) {
                const double next = k + 1 < nGroups ? region->groups[k + 1]->xMin : g.xMax;
                addInterval(g.xMin, next);
                continue;
            }
            for (const auto &sub : g.subRegions) {
                const int n = sub->nGroups();
                if (n == 0) continue;
                const TextColumnGroup &f = *sub->groups.front(), &l = *sub->groups.back();
                if (f.xMin - g.xMin > minMarginWidth) addInterval(g.xMin, f.xMin);
                for (int j = 0; j < n; ++j) {
                    const TextColumnGroup &h = *sub->groups[j];
                    addInterval(h.xMin, j + 1 < n ? sub->groups[j + 1]->xMin : h.xMax);
                }
                if (g.xMax - l.xMax > minMarginWidth) addInterval(l.xMax, g.xMax);
            }
        }
    }
    columnCount = edges.empty() ? 0 : static_cast<int>(edges.size()) - 1;
    return *this;
}

void ColumnGrid::addInterval(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b) || b < a) return;
    if (edges.empty()) {
        edges.push_back(originX);
        if (a - originX > minMarginWidth) edges.push_back(a);
        edges.push_back(b);
        return;
    }
    const double t = mergeTolerance(b - a);
    merge(a, t);
    merge(b, t);
}

void ColumnGrid::merge(double v, double t) {
    const size_t n = edges.size();
    size_t p = static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), v) - edges.begin());
    // Nothing lies left of originX in a built grid; a value that does is
    // absorbed by the first edge.
    if (p == 0) return;
    if (p == n) {
        if (edges.back() + t < v)
            edges.push_back(v);
        else if (v > edges.back())
            edges.back() = v;
        return;
    }
    if (edges[p - 1] + t < v && v + t < edges[p]) edges.insert(edges.begin() + p, v);
}

int ColumnGrid::columnAt(double c) const {
    // The last edge (the right edge of the last column) is never examined.
    const auto end = edges.begin() + columnCount;
    const auto it = std::lower_bound(edges.begin(), end, c);
    if (it == end) return columnCount == 0 ? 0 : columnCount - 1;
    return it == edges.begin() ? 0 : static_cast<int>(it - edges.begin()) - 1;
}

int ColumnGrid::firstColumn(double x) const { return columnAt(x + firstColumnLead); }

int ColumnGrid::lastColumn(double x) const { return columnAt(x - lastColumnTrail); }

}  // namespace textlayer
