// A run of words on one baseline, with the line text (spaces included) that
// the worksheet receives. Geometry in points, y growing downwards.
//
// Ownership: a line owns its words (linked through TextWord::next from
// `words`) and its text; `lastWord` and `blk` only refer. It is owned by its
// block's line list.
#pragma once

#include <CharTypes.h>  // Unicode

#include <vector>

namespace textlayer {

class TextBlock;
class TextWord;

class TextLine {
public:
    // A line without words: box 0, -1, 0, -1.
    TextLine(TextBlock *blk, int rot, double base);
    ~TextLine();  // destroys the words one by one
    TextLine(const TextLine &) = delete;
    TextLine &operator=(const TextLine &) = delete;

    // Appends a word the caller has unlinked (its next is null); the line
    // takes ownership.
    void addWord(TextWord *word);

    // Character-weighted average font size in points (sizes <= 0 count as
    // 0); 0 for a line without characters.
    double avgFontSize() const;

    // Near edges along the reading direction: -1, 0, 1.
    int primaryCmp(const TextLine *other) const;
    // Across lines, with tolerances for the same text line position: -1, 0, 1.
    int secondaryCmp(const TextLine *other) const;
    // Reading order: secondaryCmp, then primaryCmp. Tolerant: sort only with
    // tolerantSort.
    static int cmpYX(const TextLine *a, const TextLine *b);
    // By table cell index (|cellId| mod 10000), then cmpYX. Defined with the
    // worksheet writer.
    static int cmpCellYX(const TextLine *a, const TextLine *b);

    // Sets the words' spaceAfter, merges words that continue each other and
    // builds `text`. Called once, after the last word was added.
    void coalesce();

    // True when the line has no words (box still the 0, -1 sentinel).
    bool isEmpty() const { return words == nullptr; }

    double xMin, xMax;                  // points; xMin > xMax for a line without words
    double base;                        // baseline (y for rot 0/2, x for rot 1/3), points
    TextBlock *blk;                     // owning block (not owned)
    int rot;                            // 0..3, that of the first word
    double yMin, yMax;                  // points
    TextWord *words;                    // first word, owned list
    TextWord *lastWord;                 // last word (not owned separately)
    std::vector<Unicode> text;          // line text, `len` codes; empty before coalesce
    int len;                            // number of codes in text
    TextLine *next;                     // next line of the block (owned by the block)
    int colGroupId;                     // column group, 0 for none
    int gap;                            // working field of the region and worksheet code
    int cellId;                         // table cell id (negated once placed by regions)
};

}  // namespace textlayer
