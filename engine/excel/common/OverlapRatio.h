// Overlap of two ranges on one axis, relative to the shorter (max) or the
// longer (min) range. Negative when the ranges are apart. Each range may be
// given in either order.
#pragma once

#include <algorithm>

namespace textlayer {

namespace detail {
// mode: true = relative to the shorter range, false = to the longer one.
inline double overlapRatio(double a0, double a1, double b0, double b1, bool shorter) {
    // A single value inside the other range counts as full overlap; these two
    // tests read the bounds in the order given.
    if (a0 == a1 && b0 <= a0 && a0 <= b1) return 1.0;
    if (b0 == b1 && a0 <= b0 && b0 <= a1) return 1.0;
    if (a0 == a1 || b0 == b1) return 0.0;
    const double loA = std::min(a0, a1), hiA = std::max(a0, a1);
    const double loB = std::min(b0, b1), hiB = std::max(b0, b1);
    const double o = std::min(hiA, hiB) - std::max(loA, loB);
    const double lenA = hiA - loA, lenB = hiB - loB;
    return o / (shorter ? std::min(lenA, lenB) : std::max(lenA, lenB));
}
}  // namespace detail

inline double maxOverlapRatio(double a0, double a1, double b0, double b1) {
    return detail::overlapRatio(a0, a1, b0, b1, true);
}

inline double minOverlapRatio(double a0, double a1, double b0, double b1) {
    return detail::overlapRatio(a0, a1, b0, b1, false);
}

}  // namespace textlayer
