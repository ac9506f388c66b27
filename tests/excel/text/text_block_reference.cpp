/*
 * Rebuilds a block's lines by brute force over the pool's baseline buckets, and files words by a
 * plain bucket walk. referenceBlockCoalesce runs three passes in a fixed order, each editing the
 * same bucket lists in place. First it deletes near-copies. Then each word takes its predecessor's
 * column group when it starts close enough. Then it repeatedly takes a seed word off a bucket head
 * and pulls matching words into a TextLine, linking each line into blk.lines in cmpYX order. Every
 * word that leaves a bucket is either deleted or handed to a line, and building stops only when
 * all buckets are empty. referencePoolAddWord grows the bucket vector by a 128-bucket margin and
 * keeps each bucket in primaryCmp order.
 */
#include "text_block_reference.h"

#include "TextBlock.h"
#include "TextLine.h"
#include "TextPool.h"
#include "TextWord.h"

#include <cmath>

namespace texttest {

using textlayer::TextBlock;
using textlayer::TextLine;
using textlayer::TextPool;
using textlayer::TextWord;

namespace {

// Equal length and identical code points; font, size and position are not part of this check.
bool sameChars(const TextWord *a, const TextWord *b) {
    if (a->len != b->len) return false;
    for (int i = 0; i < a->len; ++i)
        if (a->text[static_cast<size_t>(i)] != b->text[static_cast<size_t>(i)]) return false;
    return true;
}

// The primary tolerance applies along the text: x for rotations 0 and 2, y for 1 and 3. The
// secondary tolerance applies across it. Comparisons are strict, and a NaN edge makes fabs fail
// every test, so such a word never matches.
bool sameBox(const TextWord *a, const TextWord *b, double priDelta, double secDelta) {
    const bool horizontal = a->rot == 0 || a->rot == 2;
    const double dx = horizontal ? priDelta : secDelta;
    const double dy = horizontal ? secDelta : priDelta;
    return std::fabs(a->xMin - b->xMin) < dx && std::fabs(a->xMax - b->xMax) < dx &&
           std::fabs(a->yMin - b->yMin) < dy && std::fabs(a->yMax - b->yMax) < dy;
}

// The first duplicate of w0 after it, in bucket order up to lastIdx; its
// predecessor (null for a bucket head) and bucket go to prevOut / idxOut.
TextWord *findDuplicate(TextPool &p, int idx, int lastIdx, TextWord *w0, TextWord **prevOut,
                        int *idxOut) {
    // For a 10-point word this gives 1 point along the text and 2 across; the caller uses the same
    // across value to bound the bucket range.
    const double priDelta = 0.1 * w0->fontSize;
    const double secDelta = 0.2 * w0->fontSize;
    for (int j = idx; j <= lastIdx; ++j) {
        // In w0's own bucket the search starts just after w0, so w0 is the predecessor of a match
        // right behind it. In later buckets the search starts at the head, where there is no
        // predecessor.
        TextWord *prev = j == idx ? w0 : nullptr;
        for (TextWord *w2 = j == idx ? w0->next : p.getPool(j); w2; prev = w2, w2 = w2->next) {
            if (sameChars(w0, w2) && sameBox(w0, w2, priDelta, secDelta)) {
                *prevOut = prev;
                *idxOut = j;
                return w2;
            }
        }
    }
    // On no match, prevOut and idxOut are left unwritten.
    return nullptr;
}

}  // namespace

void referenceBlockCoalesce(TextBlock &blk) {
    TextPool &p = *blk.pool;
    // The filing cursor is cleared before any words are unlinked or deleted, so it cannot keep
    // pointing at a removed word.
    p.cursor = nullptr;
    p.cursorBaseIdx = -1;
    const int rot = blk.rot;

    // Duplicates: after each removal w0 is searched again from its successor.
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        for (TextWord *w0 = p.getPool(idx); w0; w0 = w0->next) {
            const double secDelta = 0.2 * w0->fontSize;
            // The reach is secDelta past w0's baseline, toward higher baselines for rotations 0
            // and 3 and lower ones for 1 and 2. For base 100 and size 10, that is baseline 102 or
            // 98.
            const double lastBase =
                (rot == 0 || rot == 3) ? w0->base + secDelta : w0->base - secDelta;
            const int lastIdx = p.getBaseIdx(lastBase);
            // The search is rerun from w0 after every deletion, so all copies of one word go; it
            // ends when findDuplicate finds none.
            for (;;) {
                TextWord *prev = nullptr;
                int j = 0;
                TextWord *w2 = findDuplicate(p, idx, lastIdx, w0, &prev, &j);
                if (!w2) break;
                // A null predecessor means w2 was the head of bucket j.
                if (prev)
                    prev->next = w2->next;
                else
                    p.setPool(j, w2->next);
                delete w2;
            }
        }
    }

    // Column groups.
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        // Groups spread along each bucket in list order. A word starting less than a third of its
        // font size past its predecessor's right edge takes that group, so a chain of close words
        // ends up with the group of its first word. Example: predecessor xMax 110 and font 9 means
        // any xMin below 113 copies the group.
        TextWord *prev = p.getPool(idx);
        if (!prev) continue;
        for (TextWord *w = prev->next; w; prev = w, w = w->next) {
            if (prev->xMax != 0 && w->xMin - prev->xMax < w->fontSize * 0.3333333333333333)
                w->colGroupId = prev->colGroupId;
        }
    }

    // Lines.
    blk.curLine = nullptr;
    int cursorIdx = p.minBaseIdx;
    for (;;) {
        while (cursorIdx <= p.maxBaseIdx && !p.getPool(cursorIdx)) ++cursorIdx;
        if (cursorIdx > p.maxBaseIdx) break;

        int startIdx = cursorIdx;
        // The seed is the head that primaryCmp puts first among the first non-empty bucket and up
        // to three buckets after it. Only a strict < replaces the current pick, so ties keep the
        // earlier bucket.
        for (int j = cursorIdx + 1; j <= cursorIdx + 3 && j <= p.maxBaseIdx; ++j) {
            const TextWord *head = p.getPool(j);
            if (head && head->primaryCmp(p.getPool(startIdx)) < 0) startIdx = j;
        }

        TextWord *word0 = p.getPool(startIdx);
        p.setPool(startIdx, word0->next);
        word0->next = nullptr;
        TextLine *line = new TextLine(&blk, word0->rot, word0->base);
        line->addWord(word0);

        const double fs = word0->fontSize;
        // Baselines may differ by 0.7 of the seed's font size, or by 0.49 of it above 25 points. A
        // 10-point seed accepts ±7, a 30-point seed ±14.7.
        const double delta = fs > 25 ? 0.7 * 0.7 * fs : 0.7 * fs;
        const double minBase = word0->base - delta, maxBase = word0->base + delta;
        const int firstIdx = p.getBaseIdx(minBase), lastIdx = p.getBaseIdx(maxBase);

        for (;;) {
            const TextWord *last = line->lastWord;
            TextWord *best = nullptr, *bestPrev = nullptr;
            int bestIdx = 0;
            // Each bucket offers at most one word: the first one that passes the band, group, cell
            // and backward-gap filters. If that word is 1.5 font sizes or more ahead, the break
            // still ends that bucket's scan for this round. Among the offers, the one primaryCmp
            // puts first wins.
            for (int j = firstIdx; j <= lastIdx; ++j) {
                TextWord *prev = nullptr;
                for (TextWord *w = p.getPool(j); w; prev = w, w = w->next) {
                    if (w->base < minBase || w->base > maxBase) continue;
                    // A group of 0 joins with anything; two nonzero groups must be equal.
                    if (w->colGroupId != last->colGroupId && w->colGroupId != 0 &&
                        last->colGroupId != 0)
                        continue;
                    if (w->cellId != last->cellId) continue;
                    const double gap = last->primaryDelta(w);
                    // Both gap limits scale with the seed's font size fs, not the last word's. For
                    // fs 10, words with primaryDelta below −3.3 are skipped, and only a gap below
                    // 15 is accepted.
                    if (gap < -0.33 * fs) continue;
                    if (gap < 1.5 * fs && (!best || w->primaryCmp(best) < 0)) {
                        best = w;
                        bestPrev = prev;
                        bestIdx = j;
                    }
                    break;
                }
            }
            // The line is finished once no bucket offers a word.
            if (!best) break;
            if (bestPrev)
                bestPrev->next = best->next;
            else
                p.setPool(bestIdx, best->next);
            best->next = nullptr;
            line->addWord(best);
        }

        TextLine *prev = nullptr, *l = blk.lines;
        // The insertion walk starts at curLine when the new line sorts strictly after it,
        // otherwise at the head. The walk stops at the first line not less than the new one, so
        // the new line goes before lines it ties with.
        if (blk.curLine && TextLine::cmpYX(line, blk.curLine) > 0) {
            prev = blk.curLine;
            l = blk.curLine->next;
        }
        while (l && TextLine::cmpYX(line, l) > 0) {
            prev = l;
            l = l->next;
        }
        line->next = l;
        if (prev)
            prev->next = line;
        else
            blk.lines = line;
        // The newest line becomes curLine, the starting point for the next insertion.
        blk.curLine = line;
        // The line's own coalesce runs only after it has been linked into blk.lines.
        line->coalesce();
    }
}

void referencePoolAddWord(TextPool &p, TextWord *word) {
    const int idx = TextPool::baseIdxOf(word->base);
    const int margin = 128;
    // minBaseIdx above maxBaseIdx marks a pool with no buckets yet; the first word creates 257
    // buckets centred on its own.
    if (p.minBaseIdx > p.maxBaseIdx) {
        p.minBaseIdx = idx - margin;
        p.maxBaseIdx = idx + margin;
        p.pool.assign(static_cast<size_t>(p.maxBaseIdx - p.minBaseIdx + 1), nullptr);
    } else if (idx < p.minBaseIdx) {
        const int newMin = idx - margin;
        // Growing downward prepends empty buckets, which shifts every existing slot, so minBaseIdx
        // is updated along with it; growing upward just appends.
        p.pool.insert(p.pool.begin(), static_cast<size_t>(p.minBaseIdx - newMin), nullptr);
        p.minBaseIdx = newMin;
    } else if (idx > p.maxBaseIdx) {
        const int newMax = idx + margin;
        p.pool.resize(static_cast<size_t>(newMax - p.minBaseIdx + 1), nullptr);
        p.maxBaseIdx = newMax;
    }
    // A reference to the head slot, so inserting at the front rewrites the bucket itself.
    TextWord *&head = p.pool[static_cast<size_t>(idx - p.minBaseIdx)];
    TextWord *prev = nullptr, *w = head;
    // The walk starts after the cursor only when the last filed word is in this bucket and the new
    // word sorts strictly after it. Otherwise it starts at the head. Ties stop the walk, so a word
    // goes in front of words it ties with.
    if (p.cursor && p.cursorBaseIdx == idx && word->primaryCmp(p.cursor) > 0) {
        prev = p.cursor;
        w = p.cursor->next;
    }
    while (w && word->primaryCmp(w) > 0) {
        prev = w;
        w = w->next;
    }
    word->next = w;
    if (prev)
        prev->next = word;
    else
        head = word;
    // The word just filed becomes the cursor for the next call.
    p.cursor = word;
    p.cursorBaseIdx = idx;
}

}  // namespace texttest
