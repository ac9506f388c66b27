// The words of one rotation, filed in buckets by baseline: bucket index =
// (int)(base * 0.25), truncated towards zero, so buckets are 4 points tall.
// Each bucket is a singly linked list through TextWord::next in primary order
// (TextWord::primaryCmp).
//
// Ownership: the pool owns every word in its buckets.
#pragma once

#include <vector>

namespace textlayer {

class TextWord;

class TextPool {
public:
    TextPool() = default;
    ~TextPool();
    TextPool(const TextPool &) = delete;
    TextPool &operator=(const TextPool &) = delete;

    // Files a word; the pool takes ownership. The word's base must be finite.
    void addWord(TextWord *word);

    // The bucket of a baseline, clamped to [minBaseIdx, maxBaseIdx].
    int getBaseIdx(double base) const;

    // Bucket head by bucket index (minBaseIdx..maxBaseIdx); null outside.
    TextWord *getPool(int baseIdx) const;
    // Replaces a bucket head (used while words are taken out). Ignored
    // outside minBaseIdx..maxBaseIdx.
    void setPool(int baseIdx, TextWord *word);

    // True when no bucket holds a word.
    bool isEmpty() const;

    int minBaseIdx = 0;                 // first bucket held
    int maxBaseIdx = -1;                // last bucket held (< minBaseIdx when empty)
    std::vector<TextWord *> pool;       // bucket heads, entry i = bucket minBaseIdx + i; owned
    TextWord *cursor = nullptr;         // word inserted last (not owned separately)
    int cursorBaseIdx = -1;             // its bucket, -1 in an empty pool

    // The bucket index of a baseline without clamping; a non-finite or
    // huge baseline is clamped to the int range first.
    static int baseIdxOf(double base);
};

}  // namespace textlayer
