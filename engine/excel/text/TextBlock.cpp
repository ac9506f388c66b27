#include "TextBlock.h"

#include "TextBox.h"
#include "TextLine.h"
#include "TextPool.h"
#include "TextWord.h"
#include "TolerantSort.h"

#include <cmath>
#include <utility>
#include <vector>

namespace textlayer {

TextBlock::TextBlock(TextPage *pageA, int rotA)
    : page(pageA), rot(rotA), xMin(0), xMax(-1), yMin(0), yMax(-1),
      pool(std::make_unique<TextPool>()), lines(nullptr), curLine(nullptr), next(nullptr) {}

TextBlock::~TextBlock() {
    while (lines) {
        TextLine *l = lines->next;
        delete lines;
        lines = l;
    }
}

void TextBlock::addWord(TextWord *word) {
    pool->addWord(word);
    coverBox(*this, *word);
}

namespace {

bool sameChars(const TextWord *a, const TextWord *b) {
    if (a->len != b->len) return false;
    for (int i = 0; i < a->len; ++i)
        if (a->text[static_cast<size_t>(i)] != b->text[static_cast<size_t>(i)]) return false;
    return true;
}

bool sameBox(const TextWord *a, const TextWord *b, double priDelta, double secDelta) {
    const bool horizontal = a->rot == 0 || a->rot == 2;
    const double dx = horizontal ? priDelta : secDelta;
    const double dy = horizontal ? secDelta : priDelta;
    return std::fabs(a->xMin - b->xMin) < dx && std::fabs(a->xMax - b->xMax) < dx &&
           std::fabs(a->yMin - b->yMin) < dy && std::fabs(a->yMax - b->yMax) < dy;
}

// How far w lies beyond w0 along the reading direction by the near edges
// that order a bucket; a bucket walk for duplicates of w0 can stop once this
// reaches priDelta.
double primaryOffset(const TextWord *w0, const TextWord *w) {
    switch (w0->rot) {
    case 0:
    default: return w->xMin - w0->xMin;
    case 1: return w->yMin - w0->yMin;
    case 2: return w0->xMax - w->xMax;
    case 3: return w0->yMax - w->yMax;
    }
}

// The edge that orders a bucket of rotation rot.
double nearEdge(int rot, const TextWord *w) {
    switch (rot) {
    case 0:
    default: return w->xMin;
    case 1: return w->yMin;
    case 2: return w->xMax;
    case 3: return w->yMax;
    }
}

// TextWord::primaryDelta from `from` to a word whose near edge is `edge`.
double primaryDeltaTo(const TextWord *from, double edge) {
    switch (from->rot) {
    case 0:
    default: return edge - from->xMax;
    case 1: return edge - from->yMax;
    case 2: return from->xMin - edge;
    case 3: return from->yMin - edge;
    }
}

// a may come before b in a bucket of rotation rot (false for NaN edges).
bool inBucketOrder(int rot, const TextWord *a, const TextWord *b) {
    switch (rot) {
    case 0:
    default: return a->xMin <= b->xMin;
    case 1: return a->yMin <= b->yMin;
    case 2: return a->xMax >= b->xMax;
    case 3: return a->yMax >= b->yMax;
    }
}

size_t charsHash(const TextWord *w) {
    size_t h = static_cast<size_t>(w->len);
    for (int i = 0; i < w->len; ++i) h = h * 1000003u ^ w->text[static_cast<size_t>(i)];
    return h;
}

// The pool's words flattened in bucket order, so that searches can skip
// what cannot match instead of walking whole buckets. Bucket b holds the
// positions begin(b) .. end(b) - 1; a removed word keeps its position and is
// only linked past. A bucket counts as ordered when all its words have the
// block's rotation and their near edges run in bucket order: only then may
// a search bisect it or stop early, which keeps every result that of the
// full walk.
class BucketIndex {
public:
    BucketIndex(const TextPool &p, int rot) : minIdx(p.minBaseIdx) {
        const size_t buckets = p.pool.size();
        first.reserve(buckets + 1);
        ordered.reserve(buckets);
        for (size_t b = 0; b < buckets; ++b) {
            first.push_back(static_cast<int>(words.size()));
            bool inOrder = true;
            for (TextWord *w = p.pool[b]; w; w = w->next) {
                if (w->rot != rot ||
                    (static_cast<int>(words.size()) > first.back() &&
                     !inBucketOrder(rot, words.back(), w)))
                    inOrder = false;
                words.push_back(w);
                bucket.push_back(minIdx + static_cast<int>(b));
                near.push_back(nearEdge(rot, w));
            }
            ordered.push_back(inOrder);
        }
        first.push_back(static_cast<int>(words.size()));
        nextAlive.resize(words.size() + 1);
        for (size_t i = 0; i < nextAlive.size(); ++i) nextAlive[i] = static_cast<int>(i);
    }

    int size() const { return static_cast<int>(words.size()); }
    TextWord *word(int pos) const { return words[static_cast<size_t>(pos)]; }
    int bucketOf(int pos) const { return bucket[static_cast<size_t>(pos)]; }
    int begin(int b) const { return first[static_cast<size_t>(b - minIdx)]; }
    int end(int b) const { return first[static_cast<size_t>(b - minIdx + 1)]; }
    bool isOrdered(int b) const { return ordered[static_cast<size_t>(b - minIdx)]; }
    // The near edge a word had when the index was built: removed words may
    // be gone (merged into another by line building), their edges are not.
    double nearEdgeAt(int pos) const { return near[static_cast<size_t>(pos)]; }

    bool isAlive(int pos) const { return nextAlive[static_cast<size_t>(pos)] == pos; }
    void remove(int pos) { nextAlive[static_cast<size_t>(pos)] = pos + 1; }
    // The first word still present at pos or after it (size() when none).
    int findAlive(int pos) {
        while (nextAlive[static_cast<size_t>(pos)] != pos) {
            int &link = nextAlive[static_cast<size_t>(pos)];
            link = nextAlive[static_cast<size_t>(link)];
            pos = link;
        }
        return pos;
    }
    // Position of the bucket's first word still present, -1 when empty.
    int head(int b) {
        const int pos = findAlive(begin(b));
        return pos < end(b) ? pos : -1;
    }

private:
    int minIdx;
    std::vector<TextWord *> words;
    std::vector<int> bucket;
    std::vector<double> near;
    std::vector<int> first;
    std::vector<bool> ordered;
    std::vector<int> nextAlive;
};

// Text drawn twice (a fake bold look) keeps one copy. Only words with the
// same characters can be copies, so each word searches its own group, in
// bucket order; a copy found is removed and the search goes on from it
// (the words before it were already compared with w0).
void removeDuplicates(TextPool &p, int rot) {
    BucketIndex ix(p, rot);
    const int n = ix.size();

    std::vector<std::pair<size_t, int>> byChars(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) byChars[static_cast<size_t>(i)] = {charsHash(ix.word(i)), i};
    // Stable: each group stays in bucket order.
    tolerantSort(byChars, [](const std::pair<size_t, int> &a, const std::pair<size_t, int> &b) {
        return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0);
    });
    std::vector<int> groupPos(static_cast<size_t>(n)), groupEnd(static_cast<size_t>(n)),
        nextBucketPos(static_cast<size_t>(n));
    for (int k = n - 1; k >= 0; --k) {
        const size_t uk = static_cast<size_t>(k);
        groupPos[static_cast<size_t>(byChars[uk].second)] = k;
        const bool sameGroup = k + 1 < n && byChars[uk + 1].first == byChars[uk].first;
        groupEnd[uk] = sameGroup ? groupEnd[uk + 1] : k + 1;
        nextBucketPos[uk] = sameGroup && ix.bucketOf(byChars[uk + 1].second) ==
                                             ix.bucketOf(byChars[uk].second)
                                ? nextBucketPos[uk + 1]
                                : k + 1;
    }

    for (int i = 0; i < n; ++i) {
        if (!ix.isAlive(i)) continue;
        TextWord *w0 = ix.word(i);
        const double priDelta = 0.1 * w0->fontSize;
        const double secDelta = 0.2 * w0->fontSize;
        const double lastBase =
            (rot == 0 || rot == 3) ? w0->base + secDelta : w0->base - secDelta;
        const int lastIdx = p.getBaseIdx(lastBase);
        const bool mayStop = w0->rot == rot;
        const int k0 = groupPos[static_cast<size_t>(i)];
        for (int k = k0 + 1; k < groupEnd[static_cast<size_t>(k0)];) {
            const int m = byChars[static_cast<size_t>(k)].second;
            const int b = ix.bucketOf(m);
            if (b > lastIdx) break;
            TextWord *w2 = ix.word(m);
            if (ix.isAlive(m)) {
                // The rest of this bucket lies further along still.
                if (mayStop && ix.isOrdered(b) && primaryOffset(w0, w2) >= priDelta) {
                    k = nextBucketPos[static_cast<size_t>(k)];
                    continue;
                }
                if (sameChars(w0, w2) && sameBox(w0, w2, priDelta, secDelta)) ix.remove(m);
            }
            ++k;
        }
    }

    // Relink the buckets without the copies.
    for (int b = p.minBaseIdx; b <= p.maxBaseIdx; ++b) {
        TextWord *head = nullptr, *tail = nullptr;
        for (int pos = ix.begin(b); pos < ix.end(b); ++pos) {
            TextWord *w = ix.word(pos);
            if (!ix.isAlive(pos)) {
                delete w;
                continue;
            }
            if (tail)
                tail->next = w;
            else
                head = w;
            tail = w;
        }
        if (tail) tail->next = nullptr;
        p.setPool(b, head);
    }
}

// Relinks `lines` (every line of `arrival`) in reading order. The walk puts
// a line before the lines it ties with, so the latest of equal lines comes
// first; a stable sort of the lines newest first keeps that, and so gives
// the walk's own order wherever the comparison is consistent.
void sortLines(TextLine *&lines, const std::vector<TextLine *> &arrival) {
    std::vector<TextLine *> sorted(arrival.rbegin(), arrival.rend());
    tolerantSort(sorted, TextLine::cmpYX);
    for (size_t i = 0; i + 1 < sorted.size(); ++i) sorted[i]->next = sorted[i + 1];
    sorted.back()->next = nullptr;
    lines = sorted.front();
}

// Deletes the words still in the index if line building is cut short.
struct LeftoverWords {
    BucketIndex &ix;
    ~LeftoverWords() {
        for (int pos = ix.findAlive(0); pos < ix.size(); pos = ix.findAlive(pos + 1))
            delete ix.word(pos);
    }
};

}  // namespace

void TextBlock::coalesce() {
    TextPool &p = *pool;
    // Words leave the pool from here on; the insertion cursor must not
    // survive them.
    p.cursor = nullptr;
    p.cursorBaseIdx = -1;

    // Step 1: duplicated text.
    removeDuplicates(p, rot);

    // Step 2: a word close behind another joins its column group.
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        TextWord *prev = p.getPool(idx);
        if (!prev) continue;
        for (TextWord *w = prev->next; w; prev = w, w = w->next) {
            if (prev->xMax != 0 && w->xMin - prev->xMax < w->fontSize * 0.3333333333333333)
                w->colGroupId = prev->colGroupId;
        }
    }

    // Step 3: lines. The index holds the words from here on.
    BucketIndex ix(p, rot);
    for (TextWord *&head : p.pool) head = nullptr;
    LeftoverWords leftover{ix};

    curLine = nullptr;
    // Lines in the order they were made; the list's last line once the walk
    // has stopped.
    std::vector<TextLine *> arrival;
    TextLine *tail = nullptr;
    int cursorIdx = p.minBaseIdx;
    for (;;) {
        while (cursorIdx <= p.maxBaseIdx && ix.head(cursorIdx) < 0) ++cursorIdx;
        if (cursorIdx > p.maxBaseIdx) break;

        int startPos = ix.head(cursorIdx);
        for (int j = cursorIdx + 1; j <= cursorIdx + 3 && j <= p.maxBaseIdx; ++j) {
            const int head = ix.head(j);
            if (head >= 0 && ix.word(head)->primaryCmp(ix.word(startPos)) < 0) startPos = head;
        }

        TextWord *word0 = ix.word(startPos);
        TextLine *line = new TextLine(this, word0->rot, word0->base);
        ix.remove(startPos);
        word0->next = nullptr;
        line->addWord(word0);

        const double fs = word0->fontSize;
        const double delta = fs > 25 ? 0.7 * 0.7 * fs : 0.7 * fs;
        const double minBase = word0->base - delta, maxBase = word0->base + delta;
        const int firstIdx = p.getBaseIdx(minBase), lastIdx = p.getBaseIdx(maxBase);

        for (;;) {
            const TextWord *last = line->lastWord;
            // Words that start too far back fail the gap test below; in an
            // ordered bucket they all come first.
            auto tooFarBack = [&](int pos) {
                return primaryDeltaTo(last, ix.nearEdgeAt(pos)) < -0.33 * fs;
            };
            int best = -1;
            for (int j = firstIdx; j <= lastIdx; ++j) {
                int from = ix.begin(j);
                const int to = ix.end(j);
                if (last->rot == rot && ix.isOrdered(j)) {
                    int hi = to;
                    while (from < hi) {
                        const int mid = from + (hi - from) / 2;
                        if (tooFarBack(mid))
                            from = mid + 1;
                        else
                            hi = mid;
                    }
                }
                for (int q = ix.findAlive(from); q < to; q = ix.findAlive(q + 1)) {
                    const TextWord *w = ix.word(q);
                    if (w->base < minBase || w->base > maxBase) continue;
                    if (w->colGroupId != last->colGroupId && w->colGroupId != 0 &&
                        last->colGroupId != 0)
                        continue;
                    if (w->cellId != last->cellId) continue;
                    const double gap = last->primaryDelta(w);
                    if (gap < -0.33 * fs) continue;
                    if (gap < 1.5 * fs && (best < 0 || w->primaryCmp(ix.word(best)) < 0)) best = q;
                    break;
                }
            }
            if (best < 0) break;
            TextWord *w = ix.word(best);
            ix.remove(best);
            w->next = nullptr;
            line->addWord(w);
        }

        if (static_cast<int>(arrival.size()) < maxWalkedLines) {
            TextLine *prev = nullptr, *l = lines;
            if (curLine && TextLine::cmpYX(line, curLine) > 0) {
                prev = curLine;
                l = curLine->next;
            }
            while (l && TextLine::cmpYX(line, l) > 0) {
                prev = l;
                l = l->next;
            }
            line->next = l;
            if (prev)
                prev->next = line;
            else
                lines = line;
        } else {
            // Too many to walk: kept at the tail (owned) until the sort.
            if (!tail)
                for (tail = lines; tail->next; tail = tail->next) {}
            tail->next = line;
            tail = line;
        }
        curLine = line;
        arrival.push_back(line);
        line->coalesce();
    }

    if (static_cast<int>(arrival.size()) > maxWalkedLines) sortLines(lines, arrival);
}

}  // namespace textlayer
