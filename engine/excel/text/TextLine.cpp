/*
 * Builds a line from words appended in reading order, orders lines for the page and finishes each
 * line's text. addWord extends the box and takes the cell from the first word and the column group
 * from the first grouped word. cmpYX first asks secondaryCmp whether two lines share a row, then
 * breaks ties by start position. coalesce runs after the last addWord: it marks spaces, merges
 * touching fragments and rebuilds len and text from what remains.
 */
#include "TextLine.h"

#include "OverlapRatio.h"
#include "TextBox.h"
#include "TextWord.h"

#include <algorithm>
#include <cmath>

namespace textlayer {

TextLine::TextLine(TextBlock *blkA, int rotA, double baseA)
    : xMin(0), xMax(-1), base(baseA), blk(blkA), rot(rotA), yMin(0), yMax(-1), words(nullptr),
      lastWord(nullptr), len(0), next(nullptr), colGroupId(0), gap(0), cellId(0) {}

TextLine::~TextLine() {
    while (words) {
        TextWord *w = words->next;
        delete words;
        words = w;
    }
}

void TextLine::addWord(TextWord *word) {
    if (words) {
        // A single leading character (a bullet, a drop cap) does not set the
        // baseline for the words that follow it.
        if (words == lastWord && words->len == 1 && word->len > 1) base = word->base;
        lastWord->next = word;
    } else {
        words = word;
        cellId = word->cellId;
    }
    if (colGroupId == 0 && word->colGroupId != 0) colGroupId = word->colGroupId;
    coverBox(*this, *word);
    lastWord = word;
    // Words added before the line had a group keep group 0.
    if (word->colGroupId == 0 && colGroupId != 0) word->colGroupId = colGroupId;
}

double TextLine::avgFontSize() const {
    double sum = 0;
    int n = 0;
    for (const TextWord *w = words; w; w = w->next) {
        // Characters with no positive size still count in n, so they pull the average down: 3
        // characters at size 10 plus 1 at size 0 give 30 / 4 = 7.5.
        if (w->fontSize > 0) sum += w->len * w->fontSize;
        n += w->len;
    }
    return n > 0 ? sum / n : 0;
}

int TextLine::primaryCmp(const TextLine *other) const {
    double d;
    if (rot == other->rot) {
        d = primaryStartDiff(rot, *this, *other);
    } else {
        // When the rotations differ, a vertical line is compared by yMin and any other line by
        // xMin.
        d = (rot == 1 || rot == 3) ? yMin - other->yMin : xMin - other->xMin;
    }
    return signOf(d);
}

int TextLine::secondaryCmp(const TextLine *other) const {
    const TextLine *a = this, *b = other;
    const double sA = a->avgFontSize(), sB = b->avgFontSize();
    const bool sizesKnown = sA > 0 || sB > 0;
    // r is the smaller size over the larger. ref is the larger size only when b is larger and
    // starts with a word longer than one character; a zero ref becomes 8. For example, sizes 10
    // and 12 give r = 0.83, and bases 100 and 103 differ by 3, which is under 0.5 × 12 = 6, so the
    // lines compare equal.
    const double r = sizesKnown ? (sA > sB ? sB / sA : sA / sB) : 0;
    double ref = sA;
    if (sB > sA && b->words && b->words->len > 1) ref = sB;
    if (ref == 0) ref = 8;

    if (a->rot == 1 || a->rot == 3) {
        if (maxOverlapRatio(b->xMin, b->xMax, a->xMin, a->xMax) > 0.5) return 0;
        // For vertical rotations the base sign is reversed: b minus a.
        return signOf(b->base - a->base);
    }
    if (sizesKnown) {
        const double ov = maxOverlapRatio(a->yMin, a->yMax, b->yMin, b->yMax);
        if (r >= 0.6 && ov > 0.7) return 0;
        if (r < 0.6 && ov > 0.9) return 0;
        if (r > 0.7 && std::fabs(a->base - b->base) < 0.5 * ref) return 0;
    }
    return signOf(a->base - b->base);
}

int TextLine::cmpYX(const TextLine *a, const TextLine *b) {
    const int c = a->secondaryCmp(b);
    return c != 0 ? c : a->primaryCmp(b);
}

}  // namespace textlayer

namespace textlayer {

void TextLine::coalesce() {
    double space = 0;
    if (words && words->next) {
        const double fs = words->fontSize;
        if (words->len > 1 || words->next->len > 1) {
            space = 0.1 * fs;
        } else {
            // A run of single characters (letter-spaced text) sets the space
            // from its own tightest gap.
            double minSpace = words->primaryDelta(words->next);
            // The scan stops once minSpace is no longer positive, including when a longer word
            // sets it to 0, which then yields 0.1 × fs.
            for (TextWord *w0 = words->next, *w1 = w0->next; minSpace > 0 && w1;
                 w0 = w1, w1 = w1->next) {
                if (w1->len > 1) minSpace = 0;
                const double d = w0->primaryDelta(w1);
                if (d < minSpace) minSpace = d;
            }
            // Never below a tenth of the size: glyphs set one by one with
            // small kerning gaps are one word, not letters with blanks.
            space = minSpace <= 0 ? 0.1 * fs : std::max(0.1 * fs, std::min(1.3 * minSpace, 0.4 * fs));
        }

        TextWord *w0 = words;
        while (w0->next) {
            TextWord *w1 = w0->next;
            // A merge requires the same font record, sizes within 5% of the first word's, and
            // character positions that continue exactly. After a merge w0 stays put, so the word
            // after it is tested against the merged word.
            if (w0->primaryDelta(w1) >= space) {
                w0->spaceAfter = true;
                w0 = w1;
            } else if (w0->font == w1->font && std::fabs(w0->fontSize - w1->fontSize) < 0.05 * fs &&
                       w1->charPos == w0->charPos + w0->charLen) {
                w0->merge(w1);
                w0->next = w1->next;
                if (lastWord == w1) lastWord = w0;
                delete w1;
            } else {
                w0 = w1;
            }
        }
    }

    // len counts each word's characters plus one for each space after a word. text then repeats
    // the same walk, so the two agree.
    len = 0;
    for (const TextWord *w = words; w; w = w->next) len += w->len + (w->spaceAfter ? 1 : 0);
    text.clear();
    text.reserve(static_cast<size_t>(len));
    for (const TextWord *w = words; w; w = w->next) {
        text.insert(text.end(), w->text.begin(), w->text.begin() + w->len);
        if (w->spaceAfter) text.push_back(0x20);
    }
}

}  // namespace textlayer
