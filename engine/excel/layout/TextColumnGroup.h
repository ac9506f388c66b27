// A column group: a vertical run of lines of one column inside a region,
// possibly holding sub-regions (a narrower multi-column layout inside the
// column, or a recognised table). Geometry in points, y growing downwards.
//
// Ownership: a group owns its open sub-region and its held sub-regions. Its
// lines only refer to lines owned by their blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace textlayer {

class TextLine;
class TextRegion;

class TextColumnGroup {
public:
    // A group of one line: the line's box, column group and rotation. The
    // line's gap (a baseline offset in its row, whole points) counts as an
    // offset line when from 3 to 99, and is reset to 0.
    explicit TextColumnGroup(TextLine *line);
    // An empty group over a rectangle (a table column).
    TextColumnGroup(double xMin, double xMax, double yMin, double yMax);
    ~TextColumnGroup();
    TextColumnGroup(const TextColumnGroup &) = delete;
    TextColumnGroup &operator=(const TextColumnGroup &) = delete;

    // Appends a line and widens the box; its gap counts as an offset line
    // when from 2 to 99 and is reset to 0. A line of a table cell (cellId of
    // 10000 or more) also widens the box to its cell and has its cellId
    // negated, which marks it as placed. Needs the ruling-line store for such
    // a line (tk_mail_assertion when none exists).
    void addLine(TextLine *line);
    // Closes the open sub-region: kept (appended to subRegions) when it is a
    // table, or has two or more groups with some group of two or more lines,
    // and manyGroups is false; otherwise dissolved into this group's lines,
    // which are then sorted by baseline and left edge. Leaves subRegion null.
    // A group of more than maxEagerSortLines lines defers that sort to
    // finishLineSort (one sort instead of one per dissolve; the same order,
    // as the comparison is exact).
    void closeSubRegion(bool manyGroups);
    // Runs a deferred sort, if any, on this group and its held sub-regions.
    void finishLineSort();
    static constexpr size_t maxEagerSortLines = 2000;
    // Widens the box by the open sub-region's box (nothing when none is open).
    void includeSubRegion();
    // Widens the box by a region's box.
    void includeRegion(const TextRegion &region);

    // Sort order of groups by the near edge of a's rotation, groups within
    // sameEdgeTolerance points counting as equal: -1, 0, 1. Tolerant: sort
    // only with tolerantSort.
    static int cmp(const TextColumnGroup *a, const TextColumnGroup *b);

    int nLines() const { return static_cast<int>(lines.size()); }

    double xMin, xMax, yMin, yMax;              // box, points
    int colGroupId = 0;                         // that of the first line having one, 0 for none
    int offsetLines = 0;                        // lines that arrived with a baseline offset in their row
    int rot = 0;                                // rotation of the first line
    std::unique_ptr<TextRegion> subRegion;      // open sub-region while building, else null
    std::vector<std::unique_ptr<TextRegion>> subRegions;  // held sub-regions, in closing order
    std::vector<TextLine *> lines;              // in the order added (not owned)
    size_t unsortedLines = 0;                   // lines[0, unsortedLines) await a deferred sort
};

}  // namespace textlayer
