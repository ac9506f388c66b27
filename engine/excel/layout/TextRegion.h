// A region: a horizontal band of the page whose lines fall into side-by-side
// column groups. A table region (ruleTwips not 0) has one group per table
// column. Geometry in points, y growing downwards.
//
// Ownership: a region owns its groups (and, through them, their sub-regions).
#pragma once

#include "TextColumnGroup.h"

#include <memory>
#include <vector>

namespace textlayer {

class TextLine;

class TextRegion {
public:
    // The id of the region that collects vertical text (never written).
    static constexpr int verticalTextId = 100000;

    explicit TextRegion(int id = 0);
    ~TextRegion();
    TextRegion(const TextRegion &) = delete;
    TextRegion &operator=(const TextRegion &) = delete;

    // Takes the group; the first group of a text region sets the box and
    // maxLines, later ones (and every group of a table region) widen them.
    // Returns the new group count.
    int addGroup(std::unique_ptr<TextColumnGroup> group);
    // Widens the box by group k and raises maxLines to its line count.
    void includeGroup(int k);
    // Raises maxLines to the line count of every group; returns it.
    int maxGroupLines();
    // Some group overlaps the line horizontally.
    bool overlapsLine(const TextLine *line) const;
    // The line may join group k (horizontal and vertical overlap tests, then
    // the column-group ids). May raise maxLines.
    bool lineFitsGroup(const TextLine *line, int k);
    // Sorts the groups with TextColumnGroup::cmp, then includes each.
    void sortGroups();
    // Destroys the groups.
    void clear();
    // 0 to write the region as line runs, else its number of lines (grid
    // mode). Defined with the worksheet writer.
    int gridScore() const;

    int nGroups() const { return static_cast<int>(groups.size()); }
    bool isTable() const { return ruleTwips != 0; }

    int id;                                         // region number, verticalTextId for vertical text
    int parentGroups = 0;                           // sub-region: its parent's group count when made
    int maxLines = 0;                               // most lines in one group; only grows
    int ruleTwips = 0;                              // table rule thickness in twips, 0 for text
    std::vector<std::unique_ptr<TextColumnGroup>> groups;  // owned
    double yMin = 0, yMax = 0, xMin = 0, xMax = 0;  // box, points
};

}  // namespace textlayer
