#include "TextRegion.h"

#include "OverlapRatio.h"
#include "TextBox.h"
#include "TextLine.h"
#include "TolerantSort.h"

#include <algorithm>

namespace textlayer {

namespace {

// Overlap ratios (of the shorter extent unless named "min") for a line to
// join a column group of a region.
constexpr double fitsWide = 0.45;          // horizontal overlap that fits at once
constexpr double fitsTouch = 0.01;         // some horizontal overlap...
constexpr double fitsInRow = 0.98;         // ...with the line inside the region's rows
constexpr double fitsNearMin = -0.03;      // nearly touching the last group (min ratio)
constexpr double fitsPartial = 0.25;       // partial overlap on both axes
// A line overlaps a region's group horizontally beyond this ratio.
constexpr double overlapsLineMin = 0.01;

double ovx(const TextLine &l, const TextColumnGroup &g) {
    return maxOverlapRatio(l.xMin, l.xMax, g.xMin, g.xMax);
}

}  // namespace

TextRegion::TextRegion(int idA) : id(idA) {}

TextRegion::~TextRegion() = default;

int TextRegion::addGroup(std::unique_ptr<TextColumnGroup> group) {
    const TextColumnGroup &g = *group;
    if (groups.empty() && ruleTwips == 0) {
        xMin = g.xMin;
        xMax = g.xMax;
        yMin = g.yMin;
        yMax = g.yMax;
        maxLines = g.nLines();
    } else {
        widenBox(*this, g);
        maxLines = std::max(maxLines, g.nLines());
    }
    groups.push_back(std::move(group));
    return nGroups();
}

void TextRegion::includeGroup(int k) {
    if (k < 0 || k >= nGroups()) return;
    widenBox(*this, *groups[k]);
    maxLines = std::max(maxLines, groups[k]->nLines());
}

int TextRegion::maxGroupLines() {
    for (const auto &g : groups) maxLines = std::max(maxLines, g->nLines());
    return maxLines;
}

bool TextRegion::overlapsLine(const TextLine *line) const {
    for (const auto &g : groups)
        if (ovx(*line, *g) > overlapsLineMin) return true;
    return false;
}

bool TextRegion::lineFitsGroup(const TextLine *line, int k) {
    if (k < 0 || k >= nGroups()) return false;
    const TextColumnGroup &g = *groups[k];
    const double ox = ovx(*line, g);
    if (ox > fitsWide) return true;
    const double oy = maxOverlapRatio(line->yMin, line->yMax, yMin, yMax);
    const bool may = (ox > fitsTouch && oy > fitsInRow) ||
                     (minOverlapRatio(line->xMin, line->xMax, g.xMin, g.xMax) > fitsNearMin &&
                      oy > fitsInRow && maxGroupLines() == 1 && k == nGroups() - 1) ||
                     (ox > fitsPartial && oy > fitsPartial);
    if (!may) return false;
    return !(g.colGroupId != 0 && g.colGroupId != line->colGroupId && !g.subRegion);
}

void TextRegion::sortGroups() {
    tolerantSort(groups, [](const std::unique_ptr<TextColumnGroup> &a,
                            const std::unique_ptr<TextColumnGroup> &b) {
        return TextColumnGroup::cmp(a.get(), b.get());
    });
    for (int k = 0; k < nGroups(); ++k) includeGroup(k);
}

void TextRegion::clear() { groups.clear(); }

}  // namespace textlayer
