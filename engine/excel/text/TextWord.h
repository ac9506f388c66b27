// A word: a run of characters of one font size on one baseline, in one of
// four rotations. Geometry is in points, device space at 72 dpi, y growing
// downwards (from the top left of the page).
//
// Ownership: a word owns its character and edge arrays and its font code.
// It is owned by whatever list holds it (a TextPool bucket or a TextLine),
// linked through `next`; `font` only refers to the page's font record.
#pragma once

#include <CharTypes.h>  // Unicode

#include <string>
#include <vector>

class GfxState;

namespace textlayer {

class TextFontInfo;

class TextWord {
public:
    // A word without characters starting at the user-space point (x, y), for
    // the text pass. fontCode, bold, italic and symbol are the font's
    // output class (see TextFontInfo).
    TextWord(const GfxState *state, int rot, double x, double y, int charPos, TextFontInfo *font,
             double fontSize);

    // A finished word from plain fields, without library objects (for code
    // and tests that start from words). The characters' edges are spread
    // evenly over the box along the reading direction; charLen is the
    // number of characters; fontCode, bold, italic and symbol come from
    // `font` ("f10", plain when null). Every field may be changed afterwards.
    TextWord(int rot, double xMin, double xMax, double yMin, double yMax, double base,
             double fontSize, const std::u32string &text, TextFontInfo *font = nullptr,
             int charPos = 0);

    ~TextWord() = default;
    TextWord(const TextWord &) = delete;
    TextWord &operator=(const TextWord &) = delete;

    // Appends one character starting at device point (x, y) with device
    // advance (dx, dy).
    void addChar(const GfxState *state, double x, double y, double dx, double dy, Unicode u);

    // Appends the other word's characters and widens the box; base, font and
    // size stay this word's. The caller still owns (and destroys) `other`.
    void merge(const TextWord *other);

    // Order along this word's reading direction by the near edges: -1, 0, 1.
    int primaryCmp(const TextWord *other) const;
    // Gap from this word's far edge to the other's near edge, in points,
    // along this word's reading direction (negative when they overlap).
    double primaryDelta(const TextWord *other) const;
    // xMin, then yMin when the xMin differ by less than 0.1: -1, 0, 1.
    // A tolerant comparison: sort only with tolerantSort.
    static int cmpXMinYMin(const TextWord *a, const TextWord *b);

    // Convenience: the characters as UTF-32 text.
    std::u32string getText() const { return std::u32string(text.begin(), text.begin() + len); }

    int rot;                            // 0..3 quarter turns (see TextPage.h)
    double xMin, xMax, yMin, yMax;      // box, points
    double base;                        // baseline: y for rot 0/2, x for rot 1/3, points
    std::vector<Unicode> text;          // `size` entries, the first `len` used
    std::vector<double> edge;           // `size` + 1 entries: edge[i] = start of char i
                                        // along the reading direction, edge[len] = end
    int len;                            // number of characters
    int size;                           // capacity of text (edge has size + 1)
    int charPos;                        // content-stream byte position of the first char
    int charLen;                        // content-stream bytes the word covers
    TextFontInfo *font;                 // font at the word's start (not owned, may be null)
    double fontSize;                    // transformed font size at the start, points
    bool spaceAfter;                    // a space follows in the line (set by line building)
    TextWord *next;                     // successor in the holding list (not owned here)
    bool bold, italic;                  // output font marks
    bool symbol;                        // in a symbol or dingbat font (see OutputFont.h)
    std::string fontCode;               // output font code, e.g. "f10"
    int colGroupId;                     // column group, 0 for none
    int cellId;                         // table number * 10000 + cell index, 0 outside tables

private:
    void grow(int newSize);
    void classify();
};

}  // namespace textlayer
