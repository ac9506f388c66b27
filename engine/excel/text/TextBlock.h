// A group of neighbouring lines of similar font size.
//
// Ownership: a block owns its pool (the words until coalesce moves them into
// lines) and its lines (linked through TextLine::next from `lines`);
// `curLine`, `page` and `next` only refer. Blocks are owned by the page's
// block array.
#pragma once

#include <memory>

namespace textlayer {

class TextLine;
class TextPage;
class TextPool;
class TextWord;

class TextBlock {
public:
    TextBlock(TextPage *page, int rot);
    ~TextBlock();  // frees the pool with any words left and every line
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;

    // Files a word in the block's pool (taking ownership) and widens the box.
    void addWord(TextWord *word);

    // Drops duplicated text, spreads column groups and builds the lines;
    // afterwards the pool is empty. Called once, after the last word.
    void coalesce();

    // Each line is walked into its place in the list while the block has at
    // most this many; a block that grows beyond it (glyphs piled in one
    // spot, or a column of tiny print running down a very tall page) sorts
    // all its lines once at the end instead, with the same comparison, so
    // that insertion stays bounded. Where the comparison is consistent both
    // give the same order.
    static constexpr int maxWalkedLines = 2000;

    TextPage *page;                     // not owned
    int rot;                            // 0..3
    double xMin, xMax, yMin, yMax;      // extent of the words, points; 0, -1, 0, -1 when empty
    std::unique_ptr<TextPool> pool;     // owned
    TextLine *lines;                    // owned list in insertion order
    TextLine *curLine;                  // line inserted last (not owned separately)
    TextBlock *next;                    // next block while blocks are built (not owned)
};

}  // namespace textlayer
