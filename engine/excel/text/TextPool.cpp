#include "TextPool.h"

#include "TextWord.h"

#include <climits>
#include <cmath>

namespace textlayer {

namespace {
// Buckets added beyond the one a new word needs.
constexpr int bucketMargin = 128;
}  // namespace

TextPool::~TextPool() {
    for (TextWord *head : pool) {
        while (head) {
            TextWord *next = head->next;
            delete head;
            head = next;
        }
    }
}

int TextPool::baseIdxOf(double base) {
    const double scaled = base * 0.25;
    // Keep the cast defined; such baselines never reach a pool from the text
    // pass, which drops non-finite characters.
    if (!(scaled > INT_MIN / 2)) return INT_MIN / 2;
    if (!(scaled < INT_MAX / 2)) return INT_MAX / 2;
    return static_cast<int>(scaled);  // truncates towards zero
}

int TextPool::getBaseIdx(double base) const {
    const int idx = baseIdxOf(base);
    if (idx < minBaseIdx) return minBaseIdx;
    if (idx > maxBaseIdx) return maxBaseIdx;
    return idx;
}

TextWord *TextPool::getPool(int baseIdx) const {
    if (baseIdx < minBaseIdx || baseIdx > maxBaseIdx) return nullptr;
    return pool[static_cast<size_t>(baseIdx - minBaseIdx)];
}

void TextPool::setPool(int baseIdx, TextWord *word) {
    if (baseIdx < minBaseIdx || baseIdx > maxBaseIdx) return;
    dropRuns();
    pool[static_cast<size_t>(baseIdx - minBaseIdx)] = word;
}

bool TextPool::isEmpty() const {
    for (const TextWord *head : pool)
        if (head) return false;
    return true;
}

void TextPool::dropRuns() {
    runs.clear();
    runsValid = false;
}

// The word's place in an ordered bucket from the runs: after the last word
// of the nearest run before its edge, which is where the walk along the
// bucket stops (before every word at or beyond its edge). False when the
// runs cannot tell: then the bucket must be walked.
bool TextPool::findPlace(TextWord *word, int idx, TextWord **prev) {
    if (runsValid && cursor == nullptr && !runs.empty()) dropRuns();  // words were taken out
    if (!runsValid) return false;
    if (runsRot < 0) runsRot = word->rot;
    double edge;
    switch (word->rot) {
    case 0:
    default: edge = word->xMin; break;
    case 1: edge = word->yMin; break;
    case 2: edge = -word->xMax; break;
    case 3: edge = -word->yMax; break;
    }
    // A NaN edge has no place in an order, and words of two rotations order
    // a bucket by different edges.
    if (word->rot != runsRot || edge != edge) {
        dropRuns();
        return false;
    }
    const RunKey key(idx, edge);
    auto at = runs.lower_bound(key);
    *prev = nullptr;
    if (at != runs.begin()) {
        auto before = std::prev(at);
        if (before->first.first == idx) *prev = before->second;
    }
    if (at == runs.end() || at->first != key) runs.emplace_hint(at, key, word);
    return true;
}

void TextPool::addWord(TextWord *word) {
    const int idx = baseIdxOf(word->base);

    if (minBaseIdx > maxBaseIdx) {
        minBaseIdx = idx - bucketMargin;
        maxBaseIdx = idx + bucketMargin;
        pool.assign(static_cast<size_t>(maxBaseIdx - minBaseIdx + 1), nullptr);
    } else if (idx < minBaseIdx) {
        const int newMin = idx - bucketMargin;
        pool.insert(pool.begin(), static_cast<size_t>(minBaseIdx - newMin), nullptr);
        minBaseIdx = newMin;
    } else if (idx > maxBaseIdx) {
        const int newMax = idx + bucketMargin;
        pool.resize(static_cast<size_t>(newMax - minBaseIdx + 1), nullptr);
        maxBaseIdx = newMax;
    }

    TextWord *prev = nullptr;
    TextWord *w = pool[static_cast<size_t>(idx - minBaseIdx)];
    if (findPlace(word, idx, &prev)) {
        if (prev) w = prev->next;
    } else {
        if (cursor && cursorBaseIdx == idx && word->primaryCmp(cursor) > 0) {
            prev = cursor;
            w = cursor->next;
        }
        // Among equal positions the later word goes first.
        while (w && word->primaryCmp(w) > 0) {
            prev = w;
            w = w->next;
        }
    }
    word->next = w;
    if (prev)
        prev->next = word;
    else
        pool[static_cast<size_t>(idx - minBaseIdx)] = word;

    cursor = word;
    cursorBaseIdx = idx;
}

}  // namespace textlayer
