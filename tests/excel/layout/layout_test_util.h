// Helpers for the layout tests: words, lines and blocks from plain fields,
// tables in the ruling-line store, and a walk over every placed line.
#pragma once

#include "PageRegionsBuilding.h"
#include "TextBlock.h"
#include "TextColumnGroup.h"
#include "TextLine.h"
#include "TextRegion.h"
#include "TextWord.h"
#include "pdf_ulin.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace layouttest {

using namespace textlayer;

// Default ascent and descent of a word without a PDF font, in font sizes.
constexpr double ascent = 0.95, descent = 0.35;

inline std::u32string u32(const std::string &s) { return std::u32string(s.begin(), s.end()); }

// A horizontal (rot 0) word from x0 to x1 on baseline `base`.
inline TextWord *hword(double x0, double x1, double base, double size, const std::string &text = "ab") {
    return new TextWord(0, x0, x1, base - ascent * size, base + descent * size, base, size, u32(text));
}

// A vertical word of rotation 1 (reading down) from y0 to y1 on the x
// baseline `base`.
inline TextWord *vword(double y0, double y1, double base, double size, const std::string &text = "ab") {
    return new TextWord(1, base - descent * size, base + ascent * size, y0, y1, base, size, u32(text));
}

// Blocks of hand-made lines; owns the blocks (which own lines and words).
class LineSet {
public:
    TextBlock *block(int rot = 0) {
        blocks.push_back(std::make_unique<TextBlock>(nullptr, rot));
        return blocks.back().get();
    }

    // A line of one word in `blk`, appended to its line list.
    TextLine *line(TextBlock *blk, TextWord *w, int cellId = 0, int colGroupId = 0) {
        w->cellId = cellId;
        w->colGroupId = colGroupId;
        auto *l = new TextLine(blk, w->rot, w->base);
        l->addWord(w);
        l->coalesce();
        if (!blk->lines) {
            blk->lines = l;
        } else {
            TextLine *last = blk->lines;
            while (last->next) last = last->next;
            last->next = l;
        }
        blk->curLine = l;
        all.push_back(l);
        return l;
    }

    // A horizontal line in a block of its own.
    TextLine *h(double x0, double x1, double base, double size = 10, int cellId = 0, int colGroupId = 0,
                const std::string &text = "ab") {
        return line(block(0), hword(x0, x1, base, size, text), cellId, colGroupId);
    }

    std::vector<TextBlock *> blockArray() const {
        std::vector<TextBlock *> out;
        for (const auto &b : blocks) out.push_back(b.get());
        return out;
    }

    std::vector<std::unique_ptr<TextBlock>> blocks;
    std::vector<TextLine *> all;  // every line made, in creation order
};

inline void collectLines(const TextRegion &r, std::vector<const TextLine *> &out) {
    for (const auto &g : r.groups) {
        for (const TextLine *l : g->lines) out.push_back(l);
        for (const auto &sub : g->subRegions) collectLines(*sub, out);
    }
}

// Every line held by the regions (groups, then held sub-regions).
inline std::vector<const TextLine *> placedLines(const PageRegionsBuilding &b) {
    std::vector<const TextLine *> out;
    for (const auto &r : b.regions) collectLines(*r, out);
    return out;
}

// Draws a ruled grid into the store as the raster pass would report it
// (pixels of the 150-dpi pass): one horizontal rule per row bound and one
// vertical rule per column bound, bounds given in points.
inline void drawGrid(pdf_uline_processor &store, const std::vector<double> &rowsPt,
                     const std::vector<double> &colsPt, pdf_uline_processor::byte grey = 0) {
    const double k = pdf_uline_processor::k;
    auto px = [k](double pt) { return static_cast<double>(static_cast<int>(pt / k)); };
    const double x0 = px(colsPt.front()), x1 = px(colsPt.back()) + 1;
    const double y0 = px(rowsPt.front()), y1 = px(rowsPt.back()) + 1;
    for (double y : rowsPt) store.set_line(x0, x1, px(y), px(y) + 1, grey, grey, grey);
    for (double x : colsPt) store.set_line(px(x), px(x) + 1, y0, y1, grey, grey, grey);
}

}  // namespace layouttest
