// TextPage::coalesce: the page's pooled words get their table cells (tables
// whose cells hold rows given up) and left-alignment column groups, then
// are grouped into blocks of lines.

#include "TextPage.h"

#include "LayoutTables.h"
#include "NumberColumnTables.h"
#include "TolerantSort.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace textlayer {

namespace {

// Column groups: words whose left edges (or right edges) differ by less
// than this stand at the same edge, points.
constexpr double alignTolerance = 0.1;
// A baseline jump of more than this many anchor font sizes restarts a run
// that has fewer than minGroupRun words and is not right-aligned.
constexpr double runBreakSizes = 4.0;
// Runs of this many words are groups even without a matching right edge.
constexpr int minGroupRun = 4;
// Pools of more words than this get column groups.
constexpr int groupMinPoolWords = 3;

// Block growth, in font sizes of the block's first word.
constexpr double lineSpaceSizes = 1.5;       // baseline reach above and below
constexpr double intraLineSpaceSizes = 0.7;  // baseline reach alongside
constexpr double colSpace1Sizes = 0.3;       // primary-axis widening alongside
constexpr double colSpace2Sizes = 1.0;       // reach of the low and high sides
constexpr double sameSizeAboveBelow = 0.05;  // size difference allowed above and below
constexpr double sameSizeAlongside = 0.6;    // ... alongside
constexpr double sameSizeSides = 0.2;        // ... on the low and high sides
// A side takes words only when 1 to this many buckets offer one.
constexpr int maxSideBuckets = 3;
// Buckets looked at for the start of a block: the cursor bucket and the
// next ones.
constexpr int startBuckets = 4;

bool horizontal(int rot) { return rot == 0 || rot == 2; }

// Overlap with the block along the primary axis, the block widened by
// `widen` on both ends.
bool overlapsPrimary(const TextWord &w, const TextBlock &b, double widen = 0) {
    if (horizontal(b.rot)) return w.xMin < b.xMax + widen && w.xMax > b.xMin - widen;
    return w.yMin < b.yMax + widen && w.yMax > b.yMin - widen;
}

bool onLowSide(const TextWord &w, const TextBlock &b, double reach) {
    if (horizontal(b.rot)) return w.xMax <= b.xMin && w.xMax > b.xMin - reach;
    return w.yMax <= b.yMin && w.yMax > b.yMin - reach;
}

bool onHighSide(const TextWord &w, const TextBlock &b, double reach) {
    if (horizontal(b.rot)) return w.xMin >= b.xMax && w.xMin < b.xMax + reach;
    return w.yMin >= b.yMax && w.yMin < b.yMax + reach;
}

template <class F>
void forEachWord(const TextPool &pool, F f) {
    for (int idx = pool.minBaseIdx; idx <= pool.maxBaseIdx; ++idx)
        for (TextWord *w = pool.getPool(idx); w; w = w->next) f(w);
}

// Left-alignment groups over the words of one rotation.
void assignColumnGroups(const TextPool &pool) {
    std::vector<TextWord *> words;
    forEachWord(pool, [&](TextWord *w) { words.push_back(w); });
    if (static_cast<int>(words.size()) <= groupMinPoolWords) return;
    tolerantSort(words, TextWord::cmpXMinYMin);

    const int n = static_cast<int>(words.size());
    int nextGroup = 1;
    int i = 0;
    while (i < n) {
        const TextWord &anchor = *words[i];
        const double x0 = anchor.xMin, x1 = anchor.xMax;
        const double s = anchor.fontSize > 0 ? anchor.fontSize : 0;
        double prevBase = anchor.base;
        int run = 1;
        bool aligned = false;
        while (i + run < n) {
            const TextWord &w = *words[i + run];
            if (!(std::fabs(w.xMin - x0) < alignTolerance)) break;
            aligned = std::fabs(w.xMax - x1) < alignTolerance;
            if (std::fabs(w.base - prevBase) > runBreakSizes * s && !aligned && run < minGroupRun) {
                i += run;  // the run restarts at w; the anchor's edges and size stay
                run = 1;
            } else {
                ++run;
            }
            prevBase = w.base;
        }
        if (run >= minGroupRun || aligned) {
            for (int j = i; j < i + run; ++j) words[j]->colGroupId = nextGroup;
            ++nextGroup;
        }
        i += run;
    }
}

bool walkEveryBucket(int) { return false; }

// Takes from the pool's buckets lo..hi (in the given direction) every word
// that `want` accepts and adds it to the block; `taken` sees each one.
// With firstOnly, at most one word per bucket. A bucket for which `skip`
// answers true when it is reached is passed over. Returns the number taken.
template <class Want, class Taken, class Hi, class Skip = bool (*)(int)>
int takeWords(TextPool &pool, TextBlock &blk, int lo, Hi hi, int step, bool firstOnly, Want want,
              Taken taken, Skip skip = walkEveryBucket) {
    int count = 0;
    for (int idx = lo; step > 0 ? idx <= hi() : idx >= hi(); idx += step) {
        if (skip(idx)) continue;
        TextWord *prev = nullptr;
        for (TextWord *w = pool.getPool(idx); w;) {
            TextWord *next = w->next;
            if (want(*w)) {
                if (prev)
                    prev->next = next;
                else
                    pool.setPool(idx, next);
                w->next = nullptr;
                blk.addWord(w);
                taken(*w);
                ++count;
                if (firstOnly) break;
            } else {
                prev = w;
            }
            w = next;
        }
    }
    return count;
}

// The block's extent along the reading direction, which decides which
// words lie alongside it.
std::pair<double, double> primaryExtent(const TextBlock &b) {
    return horizontal(b.rot) ? std::make_pair(b.xMin, b.xMax) : std::make_pair(b.yMin, b.yMax);
}

// Buckets whose every word the last walk alongside the block refused: those
// strictly between loIdx and hiIdx of a walk that took nothing, every word
// of which has its baseline inside that walk's reach. Such a word was
// refused for its extent or its size alone, so it is refused again while
// the block's extent stays `extent`; the buckets need no second walk, which
// keeps a block grown line by line through crowded lines linear.
struct RefusedBuckets {
    bool valid = false;
    int loIdx = 0, hiIdx = -1;
    std::pair<double, double> extent;

    bool cover(int idx, const TextBlock &blk) const {
        return valid && loIdx < idx && idx < hiIdx && primaryExtent(blk) == extent;
    }
};

// Grows a block from its first word: the lines above and below, words
// alongside, then a few words just left or right of it, until nothing more
// joins.
void growBlock(TextPool &pool, TextBlock &blk, const TextWord &first) {
    const double fs = first.fontSize;
    double minBase = first.base, maxBase = first.base;
    const double lineSpace = lineSpaceSizes * fs;
    const double intraLineSpace = intraLineSpaceSizes * fs;
    const double colSpace1 = colSpace1Sizes * fs;
    const double colSpace2 = colSpace2Sizes * fs;
    auto sizeWithin = [fs](const TextWord &w, double ratio) {
        return std::fabs(w.fontSize - fs) < ratio * fs;
    };

    RefusedBuckets refused;
    for (bool added = true; added;) {
        added = false;

        double newMinBase = minBase;
        {
            const double lo = minBase - lineSpace, hi = minBase;
            const int stop = pool.getBaseIdx(lo);
            added |= takeWords(
                         pool, blk, pool.getBaseIdx(minBase), [stop] { return stop; }, -1, false,
                         [&](const TextWord &w) {
                             return lo <= w.base && w.base < hi && overlapsPrimary(w, blk) &&
                                    sizeWithin(w, sameSizeAboveBelow);
                         },
                         [&](const TextWord &w) { newMinBase = w.base; }) > 0;
        }
        minBase = newMinBase;

        double newMaxBase = maxBase;
        {
            const double lo = maxBase, hi = maxBase + lineSpace;
            const int stop = pool.getBaseIdx(hi);
            added |= takeWords(
                         pool, blk, pool.getBaseIdx(maxBase), [stop] { return stop; }, 1, false,
                         [&](const TextWord &w) {
                             return lo < w.base && w.base <= hi && overlapsPrimary(w, blk) &&
                                    sizeWithin(w, sameSizeAboveBelow);
                         },
                         [&](const TextWord &w) { newMaxBase = w.base; }) > 0;
        }
        maxBase = newMaxBase;

        {
            const double lo = minBase - intraLineSpace, hi = maxBase + intraLineSpace;
            const int start = pool.getBaseIdx(lo), stop = pool.getBaseIdx(hi);
            const int took = takeWords(
                pool, blk, start, [stop] { return stop; }, 1, false,
                [&](const TextWord &w) {
                    return lo <= w.base && w.base <= hi && overlapsPrimary(w, blk, colSpace1) &&
                           sizeWithin(w, sameSizeAlongside);
                },
                [](const TextWord &) {}, [&](int idx) { return refused.cover(idx, blk); });
            refused = took == 0 ? RefusedBuckets{true, start, stop, primaryExtent(blk)} : RefusedBuckets{};
            added |= took > 0;
        }
        if (added) continue;

        for (const bool lowSide : {true, false}) {
            auto beside = [&](const TextWord &w) {
                return minBase - intraLineSpace <= w.base && w.base <= maxBase + intraLineSpace &&
                       (lowSide ? onLowSide(w, blk, colSpace2) : onHighSide(w, blk, colSpace2)) &&
                       sizeWithin(w, sameSizeSides);
            };
            const int first = pool.getBaseIdx(minBase - intraLineSpace);
            const int last = pool.getBaseIdx(maxBase + intraLineSpace);
            int buckets = 0;
            for (int idx = first; idx <= last; ++idx)
                for (TextWord *w = pool.getPool(idx); w; w = w->next)
                    if (beside(*w)) {
                        ++buckets;
                        break;
                    }
            if (buckets < 1 || buckets > maxSideBuckets) continue;
            added |= takeWords(
                         pool, blk, first,
                         [&] { return pool.getBaseIdx(maxBase + intraLineSpace); }, 1, true, beside,
                         [&](const TextWord &w) {
                             if (w.base < minBase)
                                 minBase = w.base;
                             else if (w.base > maxBase)
                                 maxBase = w.base;
                         }) > 0;
        }
    }
}

}  // namespace

void TextPage::coalesce() {
    // A span the page never closed still gives its text.
    if (actualText.depth > 0) {
        actualText.depth = 1;
        endActualText();
    }
    // Cell ids and column groups, only with the ruling-line store in table mode.
    if (tableLookupActive()) {
        std::vector<TextWord *> inTables;
        for (auto &pool : pools) {
            if (!pool) continue;
            forEachWord(*pool, [&](TextWord *w) {
                w->cellId = lookupCellId(w->xMin, w->xMax, w->yMin, w->yMax);
                if (w->cellId != 0) inTables.push_back(w);
            });
        }
        // Before any line is built, so a given-up table's text is coalesced
        // as if it had never been a table.
        if (!inTables.empty()) giveUpNumberColumnTables(inTables);
        for (auto &pool : pools)
            if (pool) assignColumnGroups(*pool);
    }

    // Blocks, rotation by rotation, each in creation order.
    for (int rot = 0; rot < 4; ++rot) {
        if (!pools[rot]) continue;
        TextPool &pool = *pools[rot];
        int cursor = pool.minBaseIdx;
        for (;;) {
            while (cursor <= pool.maxBaseIdx && !pool.getPool(cursor)) ++cursor;
            if (cursor > pool.maxBaseIdx) break;
            int start = cursor;
            for (int idx = cursor + 1; idx < cursor + startBuckets && idx <= pool.maxBaseIdx; ++idx) {
                const TextWord *head = pool.getPool(idx);
                if (head && head->primaryCmp(pool.getPool(start)) < 0) start = idx;
            }
            TextWord *word = pool.getPool(start);
            pool.setPool(start, word->next);
            word->next = nullptr;

            auto blk = std::make_unique<TextBlock>(this, rot);
            blk->addWord(word);
            growBlock(pool, *blk, *word);
            blk->coalesce();
            blocks.push_back(blk.release());
        }
        // Every word has left the pool; nothing may point into it.
        pool.cursor = nullptr;
        pool.cursorBaseIdx = -1;
    }
    nBlocks = static_cast<int>(blocks.size());
}

}  // namespace textlayer
