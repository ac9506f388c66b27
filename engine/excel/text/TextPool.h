// The words of one rotation, filed in buckets by baseline: bucket index =
// (int)(base * 0.25), truncated towards zero, so buckets are 4 points tall.
// Each bucket is a singly linked list through TextWord::next in primary order
// (TextWord::primaryCmp).
//
// Ownership: the pool owns every word in its buckets.
//
// Taking words out: code that unlinks words from the buckets must reset
// `cursor` to null before any further addWord (setPool does what is needed
// by itself); addWord then no longer relies on what it knew of the buckets.
#pragma once

#include <map>
#include <utility>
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
    // Logarithmic in the bucket's length while all words share one rotation
    // and have ordinary edges, linear otherwise.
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

private:
    // Runs of words with the same near edge, by (bucket, edge in bucket
    // order): the last word of each run (a later equal word goes before the
    // run, so the last stays). Only valid while every word went in through
    // addWord and none came out.
    using RunKey = std::pair<int, double>;
    bool findPlace(TextWord *word, int idx, TextWord **prev);
    void dropRuns();

    std::map<RunKey, TextWord *> runs;
    bool runsValid = true;
    int runsRot = -1;
};

}  // namespace textlayer
