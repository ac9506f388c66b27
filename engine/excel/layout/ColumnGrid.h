// The page's worksheet columns: one ascending list of x positions (points)
// made from the left and right edges of every column group of the page's
// regions (held sub-regions included), edges close together merged. Column
// c spans from edges[c] to edges[c + 1].
//
// Every input terminates, zero-width and non-finite intervals included.
#pragma once

#include <vector>

namespace textlayer {

class PageRegionsBuilding;

class ColumnGrid {
public:
    ColumnGrid() = default;

    // Fills the grid from the regions (the vertical-text region is ignored);
    // keeps a reference to them. Returns *this.
    ColumnGrid &build(const PageRegionsBuilding &regions);

    // Merges both ends of the interval [a, b] into the edges; nothing when
    // b < a. The first interval also places originX. Used by build.
    void addInterval(double a, double b);

    // The column in which a range starting at x begins, 0..columnCount-1
    // (0 when there are no columns).
    int firstColumn(double x) const;
    // The column in which a range ending at x ends, 0..columnCount-1.
    int lastColumn(double x) const;

    std::vector<double> edges;                       // ascending, points
    double originX = 0;                              // smallest region xMin, the first edge
    int columnCount = 0;                             // after build: edges - 1 (0 when none)
    const PageRegionsBuilding *regions = nullptr;    // built from (not owned)

private:
    void merge(double v, double tolerance);
    int columnAt(double c) const;
};

}  // namespace textlayer
