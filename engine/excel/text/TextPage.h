// Defined in three folders: text/TextPage.cpp (words), layout/TextPageCoalesce.cpp, sheet/TextPageCell.cpp and TextPageDump.cpp.
// The text layer of one page: turns the characters of the 72-dpi text pass
// into words filed in four rotation pools, then (coalesce) into blocks of
// lines, which dump writes as one worksheet.
//
// Geometry: points in device space at 72 dpi, y growing downwards from the
// top left of the page. Rotation 0..3 in quarter turns: 0 reads towards
// increasing x (base is a y), 1 increasing y (base an x), 2 decreasing x,
// 3 decreasing y.
//
// Ownership: the page owns its pools (with their words), its block array
// (blocks own their lines, lines their words) and its font records. Words,
// lines and blocks stay until the next startPage, clear or destruction.
//
// Call order per page: startPage, then updateFont / beginWord / addChar /
// endWord as the library reports the page, then coalesce and dump.
#pragma once

#include "TextBlock.h"
#include "TextFontInfo.h"
#include "TextLine.h"
#include "TextPool.h"
#include "TextWord.h"

#include <CharTypes.h>  // CharCode, Unicode

#include <map>
#include <memory>
#include <string>
#include <vector>

class GfxFont;
class GfxState;
class GooString;
class xls_workbook;
class xls_worksheet;
class xls_cell;

namespace textlayer {

class TextRegion;
class TextColumnGroup;
class ColumnGrid;
class PageRegionsBuilding;

class TextPage {
public:
    // The largest page side the text layer takes, points: that of the PDF
    // format's largest page (200 inches). Every page a document can
    // describe keeps all its text; only a page beyond it is cut, so that
    // the baseline buckets of a hostile page stay bounded.
    static constexpr double maxPageSize = 14400.0;
    // Tiny characters (|advance| < 3 points on both axes) kept per page.
    static constexpr int maxTinyChars = 50000;

    // keepTinyChars: the "textKeepTinyChars" setting (off by default).
    explicit TextPage(bool keepTinyChars = false);
    ~TextPage();
    TextPage(const TextPage &) = delete;
    TextPage &operator=(const TextPage &) = delete;

    // --- Words and characters (the text pass) ---
    // Clears the previous page and takes the state's page size (at most
    // maxPageSize); a null state gives 0 by 0.
    void startPage(const GfxState *state);
    // Frees every word, line, block and font record; back to an empty page.
    void clear();
    // A null state is ignored by updateFont, beginWord and addChar (which
    // still counts the character's bytes).
    void updateFont(const GfxState *state);
    // (x, y): the current text point in user space.
    void beginWord(const GfxState *state, double x, double y);
    // One character as the library reports it: start (x, y) and advance
    // (dx, dy) in user space, code c of nBytes bytes, uLen Unicode codes
    // (u may be null when uLen is 0). Characters with non-finite geometry
    // are dropped (their bytes still count). A space, a no-break space or a
    // tab ends the word and is not stored.
    void addChar(const GfxState *state, double x, double y, double dx, double dy, CharCode c,
                 int nBytes, const Unicode *u, int uLen);
    void endWord();
    // A marked-content span with an ActualText (a PDF text string): the
    // glyphs drawn until its end give way to the span's text, placed from the
    // first glyph's origin over the span's advance, the advance shared out
    // evenly; blanks in it separate words. An empty text drops the glyphs, a
    // span inside another is part of the outer one, and a span that draws no
    // glyph adds nothing. A span still open when coalesce starts ends there.
    void beginActualText(const GooString *actualText);
    void endActualText();
    // Files a finished word in the pool of its rotation (taking ownership);
    // a word without characters is destroyed.
    void addWord(TextWord *word);

    // --- Page coalescing (defined with the layout code) ---
    // Words into blocks and lines, with cell and column-group ids.
    void coalesce();

    // --- Page to worksheet (defined with the worksheet writer) ---
    void dump(xls_workbook *workbook, int pageCount);
    int dumpRegion(xls_worksheet *sheet, TextRegion *region, ColumnGrid *grid, int firstRow);
    int dumpLines(xls_worksheet *sheet, ColumnGrid *grid, int firstRow, double xMin, double xMax,
                  TextLine **lines, int n);
    // Cell font of a line: its height from the whole line, its name, weight
    // and italics from the first word not in a symbol font (none when every
    // word is); either argument may be null.
    static void setCellFont(const TextLine *line, xls_cell *cell);
    // Appends the 8-bit cell text of one Unicode code; false when the code
    // has no spelling there and added nothing, or was respelt.
    static bool appendCellChar(std::string &text, Unicode code);

    // --- State ---
    double pageWidth = 0, pageHeight = 0;   // points, each at most maxPageSize
    TextWord *curWord = nullptr;            // word being built (owned), null between words
    int charPos = 0;                        // content-stream bytes of all codes seen on the page
    TextFontInfo *curFont = nullptr;        // current font record (in `fonts`)
    double curFontSize = 0;                 // current transformed font size, points
    int nest = 0;                           // beginWord calls inside an open word
    int nTinyChars = 0;                     // tiny characters seen on the page
    bool lastCharOverlap = false;           // the previous character overlapped its predecessor
    std::unique_ptr<TextPool> pools[4];     // index = rotation; owned
    std::vector<TextBlock *> blocks;        // built by coalesce; owned, freed by clear
    int nBlocks = 0;                        // == blocks.size()
    std::vector<std::unique_ptr<TextFontInfo>> fonts;  // every font record of the page
    // The record of each font met on the page, by the font's identity. The
    // identity outlives the font, so a font the library frees after a form
    // is never mistaken for a later one made at its address.
    std::map<std::weak_ptr<GfxFont>, TextFontInfo *, std::owner_less<std::weak_ptr<GfxFont>>> fontIndex;

    bool keepTinyChars;                     // keep every tiny character

private:
    // Steps of addChar after character and word spacing are taken out of
    // the advance (dx, dy).
    void placeChar(const GfxState *state, double x, double y, double dx, double dy, int nBytes,
                   const Unicode *u, int uLen);

    // The open ActualText span: its text and the glyphs it covers so far.
    struct ActualTextSpan {
        int depth = 0;                       // spans open, the outermost's text counts
        std::vector<Unicode> text;
        std::unique_ptr<GfxState> state;     // at the first glyph; null until one is drawn
        TextFontInfo *font = nullptr;        // curFont and curFontSize at the first glyph
        double fontSize = 0;
        double x0 = 0, y0 = 0;               // first glyph's origin, user space
        double x1 = 0, y1 = 0;               // end of the last glyph's advance, user space
        int nBytes = 0;                      // character-code bytes of the glyphs
    };
    ActualTextSpan actualText;
};

}  // namespace textlayer
