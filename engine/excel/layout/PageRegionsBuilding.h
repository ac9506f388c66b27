// The regions of one page, built by the constructor from the page's blocks.
//
// Lines of rotations 0 and 2 are regrouped into regions stacked down the
// page, each with side-by-side column groups; a group may hold sub-regions
// (a narrower layout inside the column, or a table). Vertical text (blocks of
// rotation 1 or 3) goes into a region with id TextRegion::verticalTextId,
// first in `regions`, which the worksheet never shows.
//
// Building writes two line fields: `gap` (a working field) and `cellId`,
// negated once a table line is placed. No line of rotation 0 or 2 is lost:
// every one ends in some region, except lines of one character narrower
// than dotWidth, which are never placed.
//
// Ownership: owns its regions (which own their groups and sub-regions) and
// the sorted line array; the lines themselves belong to their blocks, which
// must outlive this object.
//
// Needs the ruling-line store (pdf_uline_processor) when some line lies in a
// table cell; without one, tk_mail_assertion is raised.
#pragma once

#include "TextRegion.h"

#include <memory>
#include <vector>

namespace textlayer {

class TextBlock;
class TextColumnGroup;
class TextLine;

class PageRegionsBuilding {
public:
    // The tests of a line look at no more than this many lines of its row:
    // real rows hold a few hundred at most, while glyphs piled in one spot
    // would make each line's tests walk the whole pile.
    static constexpr int maxRowLines = 2000;

    // rowIndex false makes the row tests walk every group of the region for
    // every line of the row, as they did before the groups were indexed: the
    // same results, far slower on dense pages (kept to check the index).
    PageRegionsBuilding(TextBlock *const *blocks, int nBlocks, bool rowIndex = true);
    ~PageRegionsBuilding();
    PageRegionsBuilding(const PageRegionsBuilding &) = delete;
    PageRegionsBuilding &operator=(const PageRegionsBuilding &) = delete;

    // The tests the building runs on the sorted line array; i indexes `lines`.
    // rowSpansGroups also raises the `gap` of the lines of the row.
    bool rowSpansGroups(TextRegion &region, int i);
    int rowConflict(const TextColumnGroup &group, int i) const;       // 0, 1 or 2
    int regionRowConflict(const TextRegion &region, int i) const;     // 0, 1 or 2
    bool groupOverlapsRegion(const TextRegion &region, const TextColumnGroup &group) const;
    bool regionEnds(const TextRegion &region, int i) const;
    // Closes the region's open sub-regions and appends it to `regions`.
    void closeRegion(std::unique_ptr<TextRegion> region);

    int nRegions() const { return static_cast<int>(regions.size()); }

    std::vector<std::unique_ptr<TextRegion>> regions;  // top-level, in completion order
    std::vector<TextLine *> lines;                     // lines of rotation 0 and 2, sorted (not owned)
    int nLines = 0;                                    // == lines.size()

private:
    void build(TextBlock *const *blocks, int nBlocks, bool rowIndex);
    void collectVerticalText(TextBlock *const *blocks, int nBlocks);
    void tableStep(int i);
    void textStep(int i);
    void endCurrentRegion();
    // The row run from line i (at most maxRowLines lines): lines
    // begin..end-1, their horizontal hull xLo..xHi.
    struct RowRun {
        int begin, end;
        double xLo, xHi;
    };
    RowRun rowRun(int i) const;
    int rowConflict(const TextColumnGroup &group, const RowRun &run) const;
    double lineSize(int j) const;
    // The row tests by the group index, and by walking every group.
    struct GroupIndex;
    bool indexed(const TextRegion &region) const;  // the index holds the region's groups
    bool rowSpansGroupsWalked(TextRegion &region, const RowRun &run, TextLine &f);
    int regionRowConflictWalked(const TextRegion &region, const RowRun &run) const;

    // While building (the line array fixed): each line's average font size,
    // and the last row run, which every test of a line asks for again.
    std::vector<double> sizes;
    mutable RowRun lastRun{-1, -1, 0, 0};
    // Which groups of the region last asked about each line touches, kept
    // while those groups keep their horizontal extents; null without index.
    std::unique_ptr<GroupIndex> groupIndex;

    std::unique_ptr<TextRegion> current;  // the region receiving lines
    bool tableTaken = false;              // `current` holds a table in one of its groups
    int nextId = 0;
};

}  // namespace textlayer
