// A coarse bucket grid over rule boxes (raster pixels), so that growing a
// table looks only at rules near its box instead of at every held rule.
// Queries are conservative: every rule whose box meets the query box is in
// one of the buckets returned; callers apply the exact test themselves.
#pragma once

#include <cstddef>
#include <vector>

class pdf_ulin_grid {
public:
    struct box {
        double xMin, xMax, yMin, yMax;
    };

    // Buckets of side 64 px cover 0..4096 px on each axis (a capped page at
    // 150 dpi); anything beyond falls into the edge buckets. A rule that
    // would span more than max_spread buckets is kept in one shared list
    // instead, so memory stays linear in the number of rules.
    static constexpr int side = 64;
    static constexpr double bucket = 64.0;
    static constexpr int max_spread = 256;

    // ids: the caller's numbers for the boxes, stored as given.
    void build(const std::vector<box> &boxes, const std::vector<int> &ids);

    static int column(double x);   // bucket column of x, clamped
    static int row(double y) { return column(y); }

    // The ids registered in bucket (c, r); both in 0..side-1.
    const int *begin(int c, int r) const { return &entries_[start_[index(c, r)]]; }
    const int *end(int c, int r) const { return &entries_[0] + start_[index(c, r) + 1]; }
    // Ids of the boxes too large to register per bucket.
    const std::vector<int> &spread() const { return spread_; }

private:
    static std::size_t index(int c, int r) { return static_cast<std::size_t>(r) * side + static_cast<std::size_t>(c); }

    std::vector<std::size_t> start_;
    std::vector<int> entries_;
    std::vector<int> spread_;
};
