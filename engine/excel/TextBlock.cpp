/*
 * Collects one rotation's words of a block into a baseline-bucketed pool, widening the block's box
 * as words arrive. coalesce() then empties the pool into text lines: it drops duplicate
 * overprinted words and carries column groups along tight runs of words. It grows each line from a
 * seed word and inserts it into the block's line list sorted by cmpYX.
 */
#include "TextBlock.h"

#include "TextLine.h"
#include "TextPool.h"
#include "TextWord.h"

#include <cmath>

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
    // The constructor's xMin 0 > xMax -1 marks an empty box, so the first word sets the box whole
    // and later words only widen it.
    if (xMin > xMax) {
        xMin = word->xMin;
        xMax = word->xMax;
        yMin = word->yMin;
        yMax = word->yMax;
    } else {
        if (word->xMin < xMin) xMin = word->xMin;
        if (word->xMax > xMax) xMax = word->xMax;
        if (word->yMin < yMin) yMin = word->yMin;
        if (word->yMax > yMax) yMax = word->yMax;
    }
}

namespace {

bool sameChars(const TextWord *a, const TextWord *b) {
    if (a->len != b->len) return false;
    for (int i = 0; i < a->len; ++i)
        if (a->text[static_cast<size_t>(i)] != b->text[static_cast<size_t>(i)]) return false;
    return true;
}

// Horizontal rotations allow the reading tolerance in x and the cross tolerance in y; rotations 1
// and 3 swap them.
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

}  // namespace

void TextBlock::coalesce() {
    TextPool &p = *pool;
    // Words leave the pool from here on; the insertion cursor must not
    // survive them.
    p.cursor = nullptr;
    p.cursorBaseIdx = -1;

    // Step 1: text drawn twice (a fake bold look) keeps one copy. After a
    // copy is removed the search for further copies of w0 resumes where it
    // was: the words before it were already compared with w0.
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        for (TextWord *w0 = p.getPool(idx); w0; w0 = w0->next) {
            // Example: a 10-point word matches copies within 1 point along the line and 2 points
            // across it.
            const double priDelta = 0.1 * w0->fontSize;
            const double secDelta = 0.2 * w0->fontSize;
            // For rotations 0 and 3 the scan covers buckets from w0's own up to the one holding
            // base + secDelta.
            const double lastBase =
                (rot == 0 || rot == 3) ? w0->base + secDelta : w0->base - secDelta;
            const int lastIdx = p.getBaseIdx(lastBase);
            for (int j = idx; j <= lastIdx; ++j) {
                // In w0's own bucket only the words after w0 are candidates, with w0 as their
                // predecessor.
                TextWord *prev = j == idx ? w0 : nullptr;
                TextWord *w2 = j == idx ? w0->next : p.getPool(j);
                while (w2) {
                    if (primaryOffset(w0, w2) >= priDelta) break;  // the bucket is in order
                    if (sameChars(w0, w2) && sameBox(w0, w2, priDelta, secDelta)) {
                        TextWord *after = w2->next;
                        if (prev)
                            prev->next = after;
                        else
                            p.setPool(j, after);
                        delete w2;
                        w2 = after;
                    } else {
                        prev = w2;
                        w2 = w2->next;
                    }
                }
            }
        }
    }

    // Step 2: a word close behind another joins its column group.
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        TextWord *prev = p.getPool(idx);
        if (!prev) continue;
        for (TextWord *w = prev->next; w; prev = w, w = w->next) {
            // A gap under a third of the font size, e.g. under 4 points at 12 points, copies the
            // predecessor's already updated group, so a tight run shares its head's group.
            if (prev->xMax != 0 && w->xMin - prev->xMax < w->fontSize * 0.3333333333333333)
                w->colGroupId = prev->colGroupId;
        }
    }

    // Step 3: lines.
    curLine = nullptr;
    int cursorIdx = p.minBaseIdx;
    for (;;) {
        while (cursorIdx <= p.maxBaseIdx && !p.getPool(cursorIdx)) ++cursorIdx;
        if (cursorIdx > p.maxBaseIdx) break;

        int startIdx = cursorIdx;
        // The seed is whichever head, of this bucket and the next three, sorts first by
        // primaryCmp, so a line whose start sits a bucket off is still begun there.
        for (int j = cursorIdx + 1; j <= cursorIdx + 3 && j <= p.maxBaseIdx; ++j) {
            const TextWord *head = p.getPool(j);
            if (head && head->primaryCmp(p.getPool(startIdx)) < 0) startIdx = j;
        }

        TextWord *word0 = p.getPool(startIdx);
        p.setPool(startIdx, word0->next);
        word0->next = nullptr;
        TextLine *line = new TextLine(this, word0->rot, word0->base);
        line->addWord(word0);

        const double fs = word0->fontSize;
        // Baseline reach is 0.7 of the seed's font size, cut to 0.49 above 25 points: a 10-point
        // seed accepts baselines within 7 points, a 30-point one within 14.7.
        const double delta = fs > 25 ? 0.7 * 0.7 * fs : 0.7 * fs;
        const double minBase = word0->base - delta, maxBase = word0->base + delta;
        const int firstIdx = p.getBaseIdx(minBase), lastIdx = p.getBaseIdx(maxBase);

        for (;;) {
            const TextWord *last = line->lastWord;
            TextWord *best = nullptr, *bestPrev = nullptr;
            int bestIdx = 0;
            for (int j = firstIdx; j <= lastIdx; ++j) {
                TextWord *prev = nullptr;
                for (TextWord *w = p.getPool(j); w; prev = w, w = w->next) {
                    if (w->base < minBase || w->base > maxBase) continue;
                    // Column groups only keep words apart when both carry a non-zero group.
                    if (w->colGroupId != last->colGroupId && w->colGroupId != 0 &&
                        last->colGroupId != 0)
                        continue;
                    if (w->cellId != last->cellId) continue;
                    const double gap = last->primaryDelta(w);
                    // A word starting more than a third of a font size behind the line's last word
                    // overlaps it and is passed over.
                    if (gap < -0.33 * fs) continue;
                    if (gap < 1.5 * fs && (!best || w->primaryCmp(best) < 0)) {
                        best = w;
                        bestPrev = prev;
                        bestIdx = j;
                    }
                    // Only the first word of each bucket that passes the filters is considered; if
                    // it lies 1.5 font sizes or more ahead, that bucket offers nothing this round.
                    break;
                }
            }
            // The line ends when no bucket offers a word within reach.
            if (!best) break;
            if (bestPrev)
                bestPrev->next = best->next;
            else
                p.setPool(bestIdx, best->next);
            best->next = nullptr;
            line->addWord(best);
        }

        TextLine *prev = nullptr, *l = lines;
        // When the new line sorts after the last inserted one, the search starts there, sparing a
        // walk from the head for lines arriving in order.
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
        curLine = line;
        line->coalesce();
    }
}

}  // namespace textlayer
