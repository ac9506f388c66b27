/*
 * Keeps one column group: it is seeded from a line or from a given box (a table column), and its
 * box widens with every line or region taken in. When a line joins, the group reads and clears the
 * line's `gap` and marks a table line as placed. Closing a sub-region either keeps it as a nested
 * region or pours its lines back into the group. Line sorting may be deferred until
 * finishLineSort, and cmp orders groups by their leading edge.
 */
#include "TextColumnGroup.h"

#include "LayoutTables.h"
#include "TextBox.h"
#include "TextLine.h"
#include "TextRegion.h"
#include "TolerantSort.h"

#include <algorithm>
#include <cstddef>

namespace textlayer {

namespace {

// A line's baseline offset inside its row (gap, whole points) counts when it
// lies strictly between these; the first line of a group needs more than
// offsetGapFirstMin, a later one more than offsetGapMin.
constexpr int offsetGapFirstMin = 2;
constexpr int offsetGapMin = 1;
constexpr int offsetGapLimit = 100;
// Groups whose near edges differ by at most this compare equal, points.
constexpr double sameEdgeTolerance = 1.1;

int byBaseThenXMin(const TextLine *a, const TextLine *b) {
    if (a->base != b->base) return a->base < b->base ? -1 : 1;
    if (a->xMin != b->xMin) return a->xMin < b->xMin ? -1 : 1;
    return 0;
}

}  // namespace

// The first line counts toward offsetLines only when its gap is above 2 and below 100, so a
// stricter floor than later lines. Its gap is then cleared.
TextColumnGroup::TextColumnGroup(TextLine *line)
    : xMin(line->xMin), xMax(line->xMax), yMin(line->yMin), yMax(line->yMax),
      colGroupId(line->colGroupId),
      offsetLines(line->gap > offsetGapFirstMin && line->gap < offsetGapLimit ? 1 : 0),
      rot(line->rot), lines{line} {
    line->gap = 0;
}

TextColumnGroup::TextColumnGroup(double xMinA, double xMaxA, double yMinA, double yMaxA)
    : xMin(xMinA), xMax(xMaxA), yMin(yMinA), yMax(yMaxA) {}

TextColumnGroup::~TextColumnGroup() = default;

void TextColumnGroup::addLine(TextLine *line) {
    if (line->gap > offsetGapMin && line->gap < offsetGapLimit) ++offsetLines;
    line->gap = 0;
    lines.push_back(line);
    widenBox(*this, *line);
    if (colGroupId == 0) colGroupId = line->colGroupId;
    // A table line widens the group to its cell's box. Its cellId is negated so that the build
    // loop, which skips negative ids, never places it again.
    if (isTableCellId(line->cellId)) {
        if (const LayoutCell *cell = layoutCell(line->cellId)) widenBox(*this, *cell);
        line->cellId = -line->cellId;
    }
}

void TextColumnGroup::includeRegion(const TextRegion &region) { widenBox(*this, region); }

void TextColumnGroup::includeSubRegion() {
    if (subRegion) includeRegion(*subRegion);
}

void TextColumnGroup::closeSubRegion(bool manyGroups) {
    if (!subRegion) return;
    std::unique_ptr<TextRegion> sub = std::move(subRegion);
    // For example, two groups where one holds 2 lines survive, and a table always survives. Even
    // so, a region with many groups dissolves them.
    const bool survives = (sub->maxGroupLines() >= 2 && sub->nGroups() >= 2) || sub->isTable();
    if (survives && !manyGroups) {
        includeRegion(*sub);
        subRegions.push_back(std::move(sub));
        return;
    }
    for (const auto &g : sub->groups)
        for (TextLine *line : g->lines) addLine(line);
    sub.reset();
    // Large arrays, or arrays that already have a pending sort, are marked wholly unsorted and
    // sorted once in finishLineSort.
    if (lines.size() > maxEagerSortLines || unsortedLines > 0)
        unsortedLines = lines.size();
    else
        tolerantSort(lines, byBaseThenXMin);
}

void TextColumnGroup::finishLineSort() {
    if (unsortedLines > 0) {
        const auto mid = lines.begin() + static_cast<std::ptrdiff_t>(unsortedLines);
        std::vector<TextLine *> head(lines.begin(), mid);
        tolerantSort(head, byBaseThenXMin);
        std::copy(head.begin(), head.end(), lines.begin());
        unsortedLines = 0;
    }
    for (const auto &r : subRegions)
        for (const auto &g : r->groups) g->finishLineSort();
}

// With rot 0, left edges 10.0 and 11.0 give d = -1.0, which is within 1.1, so the result is 0. Rot
// 2 and 3 compare the far edges in reverse, and any other rot returns 0.
int TextColumnGroup::cmp(const TextColumnGroup *a, const TextColumnGroup *b) {
    double d;
    switch (a->rot) {
    case 0: d = a->xMin - b->xMin; break;
    case 1: d = a->yMin - b->yMin; break;
    case 2: d = b->xMax - a->xMax; break;
    case 3: d = b->yMax - a->yMax; break;
    default: return 0;
    }
    if (d < -sameEdgeTolerance) return -1;
    if (d > sameEdgeTolerance) return 1;
    return 0;
}

}  // namespace textlayer
