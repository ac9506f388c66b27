#include "PageRegionsBuilding.h"

#include "LayoutTables.h"
#include "OverlapRatio.h"
#include "TextBlock.h"
#include "TextColumnGroup.h"
#include "TextLine.h"
#include "TextRegion.h"
#include "TolerantSort.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace textlayer {

namespace {

// A line of one character narrower than this is never placed, points.
constexpr double dotWidth = 0.3;

// The row run: a line leaves the row of F when its baseline is further than
// rowBaseTolerance font sizes (rowBaseNoWords points for a line without
// words) from F's and their boxes overlap vertically less than rowMinOverlap,
// or when it starts more than rowBackStep points left of F.
constexpr double rowBaseTolerance = 0.7;
constexpr double rowBaseNoWords = 7.0;
constexpr double rowMinOverlap = 0.4;
constexpr double rowBackStep = 0.5;
// Rounding of a baseline distance to the whole points of `gap`.
constexpr double gapRounding = 0.45;
// Baseline distances above this are not rounded to `gap` (they never count).
constexpr double gapDistanceCap = 1e6;
// Horizontal overlap by which a row line touches a group (rowSpansGroups
// counts above it; rowConflict and groupOverlapsRegion at or above it).
constexpr double rowTouch = 0.01;

// regionEnds thresholds.
constexpr double endsInRegionRows = 0.45;   // vertical overlap of F with the region: no end
constexpr double endsSameRowBase = 0.4;     // baseline step from the previous line, font sizes
constexpr double endsSameRowNoWords = 4.0;  // the same for a line without words, points
constexpr double edgeMatch = 0.1;           // equal left or right edges, points
constexpr double alignedReach = 8.0;        // aligned lines this many sizes below keep the region
constexpr double endsRowBase = 0.95;        // baseline tolerance of F's row, font sizes
constexpr double endsRowNoWords = 7.0;      // the same for a line without words, points
constexpr double endsRowOverlap = 0.05;     // vertical overlap of a row line with F
constexpr double unbalancedRatio = 0.5;     // row lines per group (or groups per line) below this...
constexpr int unbalancedMaxLines = 5;       // ...in a region of more lines per group...
constexpr int unbalancedMinGroups = 3;      // ...and more groups ends it
constexpr double sizeJumpLow = 0.5;         // font size ratio previous/F that ends a region
constexpr double sizeJumpHigh = 2.0;
constexpr int belowMinLines = 2;            // maxLines above this: a line below and beside ends it
constexpr double belowSlack = 0.1;          // points
constexpr double farBelow = 4.0;            // a line this many sizes below the region ends it
constexpr int conflictMinRow = 2;           // rows of more lines end the region on a conflict
constexpr double noWordsSize = 7.0;         // size of a line without words, points

// An open sub-region keeps a line whose baseline lies at most subNear points
// below it (or that overlaps one of its groups) and at most subFar points.
constexpr double subNear = 10.0;
constexpr double subFar = 40.0;
// A group made from a line ends the region when it overlaps a group
// horizontally while lying vertically apart (overlap below this).
constexpr double apartOverlap = 0.01;
// Regions with more groups dissolve their sub-regions when closed.
constexpr int manyGroupsMin = 3;

// Points per twip unit of a rule thickness.
constexpr double twipsPerPoint = 20.0;

constexpr const char *buildingDiagnostic = "error in PageRegionsBuilding\n";

double fs(const TextLine &l) { return l.avgFontSize(); }
bool hasWords(const TextLine &l) { return l.words != nullptr; }
double size7(const TextLine &l) { return hasWords(l) ? fs(l) : noWordsSize; }

template <class A, class B>
double ovx(const A &a, const B &b) { return maxOverlapRatio(a.xMin, a.xMax, b.xMin, b.xMax); }
template <class A, class B>
double ovy(const A &a, const B &b) { return maxOverlapRatio(a.yMin, a.yMax, b.yMin, b.yMax); }

bool isDot(const TextLine &l) { return l.len == 1 && std::fabs(l.xMin - l.xMax) < dotWidth; }

void finishLineSorts(TextRegion &r) {
    for (const auto &g : r.groups) g->finishLineSort();
}

int indexOf(const TextRegion &r, const TextColumnGroup *g) {
    for (int k = 0; k < r.nGroups(); ++k)
        if (r.groups[k].get() == g) return k;
    return -1;
}

}  // namespace

// The groups of one region sorted by their left ends, with a tree of the
// largest right end over each range of them, so that the groups a line may
// touch are found without walking the others. A group's ends are the lower
// and higher of xMin and xMax, since boxes may run right to left. Only a
// group whose extent meets a line's can pass the overlap tests (a single
// value counts when inside, a range only with a positive overlap), so the
// groups skipped are exactly groups the tests would reject.
//
// For each line the index keeps what it found: how many groups it crosses
// above rowTouch (up to 2) and the positions of the groups it touches at
// rowTouch or more, valid while the indexed extents stay the same.
struct PageRegionsBuilding::GroupIndex {
    explicit GroupIndex(int nLines)
        : stamp(static_cast<size_t>(nLines), 0), crossed(static_cast<size_t>(nLines), 0),
          touched(static_cast<size_t>(nLines)) {}

    // Re-indexes when the region's groups or their extents differ from
    // those indexed. False when some extent is not a finite number (the
    // ends could not be ordered): the caller walks the groups then.
    bool sync(const TextRegion &r) {
        const size_t n = r.groups.size();
        bool same = n == xMins.size();
        for (size_t k = 0; same && k < n; ++k)
            same = r.groups[k]->xMin == xMins[k] && r.groups[k]->xMax == xMaxs[k];
        if (same) return finite;
        ++version;
        xMins.resize(n);
        xMaxs.resize(n);
        finite = true;
        for (size_t k = 0; k < n; ++k) {
            xMins[k] = r.groups[k]->xMin;
            xMaxs[k] = r.groups[k]->xMax;
            finite = finite && std::isfinite(xMins[k]) && std::isfinite(xMaxs[k]);
        }
        if (!finite) return false;
        order.resize(n);
        for (size_t k = 0; k < n; ++k) order[k] = static_cast<int>(k);
        std::sort(order.begin(), order.end(), [this](int a, int b) { return lowEnd(a) < lowEnd(b); });
        lo.resize(n);
        for (size_t p = 0; p < n; ++p) lo[p] = lowEnd(order[p]);
        leaves = 1;
        while (leaves < n) leaves *= 2;
        tree.assign(2 * leaves, -HUGE_VAL);
        for (size_t p = 0; p < n; ++p)
            tree[leaves + p] = std::max(xMins[order[p]], xMaxs[order[p]]);
        for (size_t v = leaves - 1; v >= 1; --v) tree[v] = std::max(tree[2 * v], tree[2 * v + 1]);
        return true;
    }

    // Positions of the groups whose extent meets [a, b], in no fixed order.
    template <class Fn>
    void meeting(double a, double b, Fn &&fn) const {
        const size_t end = static_cast<size_t>(std::upper_bound(lo.begin(), lo.end(), b) - lo.begin());
        if (end > 0) visit(1, 0, leaves, end, a, fn);
    }

    // What line j finds among the region's groups (the index in sync).
    void findFor(const TextRegion &r, int j, const TextLine &l) {
        const size_t at = static_cast<size_t>(j);
        if (stamp[at] == version) return;
        stamp[at] = version;
        int n = 0;
        std::vector<int> &found = touched[at];
        found.clear();
        meeting(std::min(l.xMin, l.xMax), std::max(l.xMin, l.xMax), [&](size_t p) {
            const int k = order[p];
            const TextColumnGroup &h = *r.groups[static_cast<size_t>(k)];
            if (n < 2 && ovx(l, h) > rowTouch) ++n;
            if (ovx(h, l) >= rowTouch) found.push_back(k);
        });
        crossed[at] = static_cast<unsigned char>(n);
    }

    std::vector<unsigned> stamp;               // per line: version its entry is for
    std::vector<unsigned char> crossed;        // per line: groups crossed, 0 to 2
    std::vector<std::vector<int>> touched;     // per line: positions of touched groups
    // regionRowConflict's counts per group position (all 0 between calls).
    std::vector<int> counted, firstId;

private:
    double lowEnd(int k) const { return std::min(xMins[static_cast<size_t>(k)], xMaxs[static_cast<size_t>(k)]); }

    template <class Fn>
    void visit(size_t v, size_t from, size_t to, size_t end, double a, Fn &fn) const {
        if (from >= end || tree[v] < a) return;
        if (to - from == 1) {
            fn(from);
            return;
        }
        const size_t mid = (from + to) / 2;
        visit(2 * v, from, mid, end, a, fn);
        visit(2 * v + 1, mid, to, end, a, fn);
    }

    std::vector<double> xMins, xMaxs;  // by group position, as indexed
    bool finite = true;
    unsigned version = 1;              // entries stamped 0 are never valid
    std::vector<int> order;            // group positions by low end
    std::vector<double> lo;            // their low ends
    size_t leaves = 1;
    std::vector<double> tree;          // largest high end per range of `order`
};

PageRegionsBuilding::PageRegionsBuilding(TextBlock *const *blocks, int nBlocks, bool rowIndex) {
    build(blocks, nBlocks, rowIndex);
}

PageRegionsBuilding::~PageRegionsBuilding() = default;

double PageRegionsBuilding::lineSize(int j) const {
    return sizes.empty() ? fs(*lines[j]) : sizes[static_cast<size_t>(j)];
}

PageRegionsBuilding::RowRun PageRegionsBuilding::rowRun(int i) const {
    if (!sizes.empty() && lastRun.begin == i) return lastRun;
    const TextLine &f = *lines[i];
    // The hull spans each box whichever way round it is stored (glyphs of
    // negative width leave xMax left of xMin), as the overlap ratios do.
    RowRun run{i, i, std::min(f.xMin, f.xMax), std::max(f.xMin, f.xMax)};
    const int stop = i + std::min(nLines - i, maxRowLines);
    for (; run.end < stop; ++run.end) {
        const TextLine &l = *lines[run.end];
        const double tol = hasWords(l) ? rowBaseTolerance * lineSize(run.end) : rowBaseNoWords;
        if ((std::fabs(l.base - f.base) > tol && ovy(l, f) < rowMinOverlap) ||
            l.xMin + rowBackStep < f.xMin)
            break;
        run.xLo = std::min({run.xLo, l.xMin, l.xMax});
        run.xHi = std::max({run.xHi, l.xMin, l.xMax});
    }
    if (!sizes.empty()) lastRun = run;
    return run;
}

namespace {

// A group lying wholly beside the run's horizontal hull overlaps none of its
// lines; skipping it keeps long rows from costing rows x groups per line.
bool beside(const TextColumnGroup &g, double xLo, double xHi) {
    return std::max(g.xMin, g.xMax) < xLo || std::min(g.xMin, g.xMax) > xHi;
}

// F and l, lines of one row, each keep in `gap` the largest baseline distance
// to a line of the row, in whole points.
void raiseGaps(TextLine &f, TextLine &l) {
    const double d = std::min(std::fabs(l.base - f.base), gapDistanceCap);
    const int g = static_cast<int>(d + gapRounding);
    f.gap = std::max(f.gap, g);
    l.gap = std::max(l.gap, g);
}

}  // namespace

bool PageRegionsBuilding::indexed(const TextRegion &region) const {
    return groupIndex && groupIndex->sync(region);
}

bool PageRegionsBuilding::rowSpansGroups(TextRegion &region, int i) {
    TextLine &f = *lines[i];
    const RowRun run = rowRun(i);
    // With fewer than two groups no line can cross two; the gaps still rise.
    GroupIndex *index = region.nGroups() >= 2 && indexed(region) ? groupIndex.get() : nullptr;
    if (!index && region.nGroups() >= 2) return rowSpansGroupsWalked(region, run, f);
    for (int j = run.begin; j < run.end; ++j) {
        TextLine &l = *lines[j];
        raiseGaps(f, l);
        if (!index) continue;
        index->findFor(region, j, l);
        if (index->crossed[static_cast<size_t>(j)] >= 2) return true;
    }
    return false;
}

bool PageRegionsBuilding::rowSpansGroupsWalked(TextRegion &region, const RowRun &run, TextLine &f) {
    std::vector<const TextColumnGroup *> near;
    for (const auto &h : region.groups)
        if (!beside(*h, run.xLo, run.xHi)) near.push_back(h.get());
    for (int j = run.begin; j < run.end; ++j) {
        TextLine &l = *lines[j];
        raiseGaps(f, l);
        int touched = 0;
        for (const TextColumnGroup *h : near)
            if (ovx(l, *h) > rowTouch && ++touched >= 2) return true;
    }
    return false;
}

int PageRegionsBuilding::rowConflict(const TextColumnGroup &group, int i) const {
    return rowConflict(group, rowRun(i));
}

int PageRegionsBuilding::rowConflict(const TextColumnGroup &group, const RowRun &run) const {
    if (beside(group, run.xLo, run.xHi)) return 0;
    int counted = 0, id = 0;
    for (int j = run.begin; j < run.end; ++j) {
        const TextLine &l = *lines[j];
        if (ovx(group, l) < rowTouch) continue;
        if (id == 0) id = l.colGroupId;
        if (++counted == 2) return (l.colGroupId != 0 && id != 0 && l.colGroupId != id) ? 2 : 1;
    }
    return 0;
}

int PageRegionsBuilding::regionRowConflict(const TextRegion &region, int i) const {
    const RowRun run = rowRun(i);
    if (region.nGroups() == 0) return 0;
    if (!indexed(region)) return regionRowConflictWalked(region, run);
    // The first group in order that two lines of the run touch decides; the
    // run is walked once, each line counting for the groups it touches.
    GroupIndex &index = *groupIndex;
    const size_t n = region.groups.size();
    index.counted.resize(n, 0);
    index.firstId.resize(n, 0);
    std::vector<int> seen;
    int best = region.nGroups(), result = 0;
    for (int j = run.begin; j < run.end && best > 0; ++j) {
        const TextLine &l = *lines[j];
        index.findFor(region, j, l);
        for (const int k : index.touched[static_cast<size_t>(j)]) {
            if (k >= best) continue;
            int &c = index.counted[static_cast<size_t>(k)];
            if (c == 0) {
                c = 1;
                index.firstId[static_cast<size_t>(k)] = l.colGroupId;
                seen.push_back(k);
            } else if (c == 1) {
                c = 2;
                const int id = index.firstId[static_cast<size_t>(k)];
                best = k;
                result = (l.colGroupId != 0 && id != 0 && l.colGroupId != id) ? 2 : 1;
            }
        }
    }
    for (const int k : seen) index.counted[static_cast<size_t>(k)] = 0;
    return result;
}

int PageRegionsBuilding::regionRowConflictWalked(const TextRegion &region, const RowRun &run) const {
    for (const auto &h : region.groups)
        if (const int c = rowConflict(*h, run)) return c;
    return 0;
}

bool PageRegionsBuilding::groupOverlapsRegion(const TextRegion &region,
                                              const TextColumnGroup &group) const {
    for (const auto &h : region.groups)
        if (ovx(group, *h) >= rowTouch) return true;
    return false;
}

bool PageRegionsBuilding::regionEnds(const TextRegion &r, int i) const {
    const TextLine &f = *lines[i];
    if (ovy(f, r) > endsInRegionRows) return false;

    const double prevSize = i > 0 ? fs(*lines[i - 1]) : fs(f);
    if (i > 0) {
        const double sameRow = hasWords(f) ? endsSameRowBase * fs(f) : endsSameRowNoWords;
        if (std::fabs(lines[i - 1]->base - f.base) < sameRow) return false;
    }

    int n = 0;
    const int stop = i + std::min(nLines - i, maxRowLines);
    for (int j = i; j < stop; ++j) {
        const TextLine &l = *lines[j];
        if (r.nGroups() > 2) {
            for (int k = 1; k < r.nGroups(); ++k) {
                const TextColumnGroup &h = *r.groups[k];
                if ((std::fabs(h.xMin - l.xMin) < edgeMatch || std::fabs(h.xMax - l.xMax) < edgeMatch) &&
                    alignedReach * size7(l) > l.yMin - r.yMax)
                    return false;
            }
            for (const auto &h : r.groups) {
                if (!(h->xMin - edgeMatch < l.xMin && h->xMax + edgeMatch > l.xMax)) continue;
                for (const TextLine *m : h->lines)
                    if (std::fabs(m->xMin - l.xMin) < edgeMatch || std::fabs(m->xMax - l.xMax) < edgeMatch)
                        return false;
            }
        }
        const double tol = hasWords(l) ? endsRowBase * lineSize(j) : endsRowNoWords;
        if (!(std::fabs(l.base - f.base) <= tol && ovy(f, l) >= endsRowOverlap)) break;
        ++n;
    }

    const double m = r.nGroups();
    if ((n / m < unbalancedRatio || m / n < unbalancedRatio) && r.maxLines > unbalancedMaxLines &&
        m > unbalancedMinGroups)
        return true;
    const double sizeRatio = prevSize / fs(f);
    if (sizeRatio < sizeJumpLow || sizeRatio > sizeJumpHigh) return true;
    if (r.maxLines > belowMinLines && f.yMax - belowSlack > r.yMax && ovx(r, f) < 0) return true;
    if (farBelow * size7(f) < f.yMin - r.yMax) return true;
    if (n <= conflictMinRow) return false;
    return regionRowConflict(r, i) != 0;
}

void PageRegionsBuilding::closeRegion(std::unique_ptr<TextRegion> region) {
    TextRegion &r = *region;
    for (int k = 0; k < r.nGroups(); ++k) {
        TextColumnGroup &g = *r.groups[k];
        if (!g.subRegion) continue;
        if (g.subRegion->nGroups() > 0) {
            g.subRegion->sortGroups();
            g.subRegion->id = static_cast<int>(g.subRegions.size());
            g.closeSubRegion(r.nGroups() > manyGroupsMin);
            r.includeGroup(k);
        }
        g.subRegion.reset();
    }
    regions.push_back(std::move(region));
}

void PageRegionsBuilding::endCurrentRegion() {
    current->sortGroups();
    closeRegion(std::move(current));
    ++nextId;
    current = std::make_unique<TextRegion>(nextId);
    tableTaken = false;
}

void PageRegionsBuilding::collectVerticalText(TextBlock *const *blocks, int nBlocks) {
    TextRegion *vertical = nullptr;
    for (int b = 0; b < nBlocks; ++b) {
        const TextBlock *blk = blocks[b];
        if (!blk || (blk->rot != 1 && blk->rot != 3) || !blk->lines) continue;
        auto group = std::make_unique<TextColumnGroup>(blk->lines);
        for (TextLine *l = blk->lines->next; l; l = l->next) group->addLine(l);
        if (!vertical) {
            regions.push_back(std::make_unique<TextRegion>(TextRegion::verticalTextId));
            vertical = regions.back().get();
        }
        vertical->addGroup(std::move(group));
    }
}

void PageRegionsBuilding::build(TextBlock *const *blocks, int nBlocks, bool rowIndex) {
    collectVerticalText(blocks, nBlocks);

    for (int b = 0; b < nBlocks; ++b) {
        const TextBlock *blk = blocks[b];
        if (!blk || blk->rot == 1 || blk->rot == 3) continue;
        for (TextLine *l = blk->lines; l; l = l->next) lines.push_back(l);
    }
    nLines = static_cast<int>(lines.size());
    tolerantSort(lines, TextLine::cmpYX);
    sizes.reserve(lines.size());
    for (const TextLine *l : lines) sizes.push_back(fs(*l));
    // A line's extent must be ordered to be looked up in the index.
    const bool finiteLines = std::all_of(lines.begin(), lines.end(), [](const TextLine *l) {
        return std::isfinite(l->xMin) && std::isfinite(l->xMax);
    });
    if (rowIndex && finiteLines) groupIndex = std::make_unique<GroupIndex>(nLines);

    if (nLines > 0 && !isTableCellId(lines[0]->cellId)) current = std::make_unique<TextRegion>(0);

    for (int i = 0; i < nLines; ++i) {
        const TextLine &l = *lines[i];
        if (isDot(l) || l.cellId < 0) continue;
        if (isTableCellId(l.cellId) && tableOfCell(l.cellId))
            tableStep(i);
        else
            textStep(i);
    }

    if (current && current->nGroups() > 0) {
        current->sortGroups();
        closeRegion(std::move(current));
    }
    current.reset();
    sizes.clear();
    for (const auto &r : regions) finishLineSorts(*r);
}

void PageRegionsBuilding::tableStep(int i) {
    const LayoutTable &t = *tableOfCell(lines[i]->cellId);

    // The table region, one group per column of the table's first row.
    auto made = std::make_unique<TextRegion>();
    made->ruleTwips = static_cast<int>(t.thickness * twipsPerPoint);
    made->xMin = t.xMin;
    made->xMax = t.xMax;
    made->yMin = t.yMin;
    made->yMax = t.yMax;
    const int nc = std::min(t.nColBounds - 1, static_cast<int>(t.cells.size()));
    for (int c = 0; c < nc; ++c)
        made->addGroup(std::make_unique<TextColumnGroup>(t.cells[c].xMin, t.cells[c].xMax,
                                                         made->yMin, made->yMax));
    TextRegion *table = made.get();

    // Nest it in the group of the current region that encloses it.
    TextColumnGroup *host = nullptr;
    if (current && current->nGroups() > 0) {
        TextRegion &s = *current;
        for (const auto &g : s.groups)
            if (g->xMin <= table->xMin && g->xMax >= table->xMax) {
                host = g.get();
                break;
            }
        if (host) {
            const int k = indexOf(s, host);
            if (host->subRegion) {
                if (host->subRegion->nGroups() > 0) {
                    host->subRegion->sortGroups();
                    host->subRegion->id = static_cast<int>(host->subRegions.size());
                    host->closeSubRegion(s.nGroups() > manyGroupsMin);
                    s.includeGroup(k);
                }
                host->subRegion.reset();
            }
            table->parentGroups = s.nGroups();
            tableTaken = true;
            table->id = static_cast<int>(host->subRegions.size());
            host->subRegion = std::move(made);
            host->closeSubRegion(false);  // a table always stays
            s.includeGroup(k);
        } else {
            if (tableTaken) {
                // This region already nests a table and cannot nest this one:
                // report it, then let the table stand as a region of its own
                // so that none of its text is lost.
                std::fputs(buildingDiagnostic, stdout);
                std::fflush(stdout);
            }
            s.sortGroups();
            closeRegion(std::move(current));
            ++nextId;
            table->id = nextId;
            tableTaken = false;
        }
    } else {
        table->id = nextId;
    }

    // Every line of the table, wherever it lies in reading order, goes to the
    // column of its cell.
    if (nc > 0) {
        for (int j = i; j < nLines; ++j) {
            TextLine *l2 = lines[j];
            if (!isTableCellId(l2->cellId) || tableOfCell(l2->cellId) != &t) continue;
            const int column = std::max(0, cellIndexOf(l2->cellId)) % nc;
            table->groups[column]->addLine(l2);
            table->includeGroup(column);
        }
    }

    if (host) {
        host->includeRegion(*table);
        current->includeGroup(indexOf(*current, host));
        return;
    }
    regions.push_back(std::move(made));
    ++nextId;
    current = std::make_unique<TextRegion>(nextId);
}

void PageRegionsBuilding::textStep(int i) {
    TextLine *line = lines[i];
    if (!current) {
        current = std::make_unique<TextRegion>(nextId);
        tableTaken = false;
    }

    {
        TextRegion &s = *current;
        const bool spans = rowSpansGroups(s, i);
        const int conflict = regionRowConflict(s, i);
        if (s.nGroups() > 0 && (spans || conflict == 2 || regionEnds(s, i))) endCurrentRegion();
    }
    TextRegion &s = *current;

    int k = 0;
    while (k < s.nGroups() && !s.lineFitsGroup(line, k)) ++k;

    if (k == s.nGroups()) {
        auto g = std::make_unique<TextColumnGroup>(line);
        if (groupOverlapsRegion(s, *g) && ovy(s, *g) < apartOverlap) endCurrentRegion();
        current->addGroup(std::move(g));
        return;
    }

    TextColumnGroup &g = *s.groups[k];
    if (g.subRegion) {
        TextRegion &sub = *g.subRegion;
        const bool spans2 = rowSpansGroups(sub, i);
        const int conflict2 = regionRowConflict(sub, i);
        const double d = std::fabs(sub.yMax - line->base);
        const bool stays = sub.nGroups() > 0 && !spans2 && conflict2 == 0 &&
                           (d <= subNear || sub.overlapsLine(line)) && d <= subFar;
        if (stays) {
            int k2 = 0;
            while (k2 < sub.nGroups() && !sub.lineFitsGroup(line, k2)) ++k2;
            if (k2 < sub.nGroups()) {
                sub.groups[k2]->addLine(line);
                sub.includeGroup(k2);
            } else {
                sub.addGroup(std::make_unique<TextColumnGroup>(line));
                for (int h = 0; h < sub.nGroups(); ++h) sub.includeGroup(h);
            }
            g.includeSubRegion();
            s.includeGroup(k);
            return;
        }
        if (sub.nGroups() > 0) {
            sub.sortGroups();
            sub.id = static_cast<int>(g.subRegions.size());
            g.closeSubRegion(s.nGroups() > manyGroupsMin);
            s.includeGroup(k);
        }
        g.subRegion.reset();
    }

    if (rowConflict(g, i) != 0) {
        g.subRegion = std::make_unique<TextRegion>();
        TextRegion &sub = *g.subRegion;
        sub.parentGroups = s.nGroups();
        sub.addGroup(std::make_unique<TextColumnGroup>(line));
        for (int h = 0; h < sub.nGroups(); ++h) sub.includeGroup(h);
        g.includeSubRegion();
        s.includeGroup(k);
        return;
    }
    g.addLine(line);
    s.includeGroup(k);
}

}  // namespace textlayer
