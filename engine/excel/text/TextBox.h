// Box arithmetic shared by words, lines and blocks. A box is the four public
// members xMin, xMax, yMin, yMax, in points; a box with xMin > xMax holds
// nothing yet.
#pragma once

namespace textlayer {

// Grows box to the hull of box and other, whatever either holds.
template <class Box, class Other>
inline void widenBox(Box &box, const Other &other) {
    if (other.xMin < box.xMin) box.xMin = other.xMin;
    if (other.xMax > box.xMax) box.xMax = other.xMax;
    if (other.yMin < box.yMin) box.yMin = other.yMin;
    if (other.yMax > box.yMax) box.yMax = other.yMax;
}

// Grows box to cover other's box; an empty box takes other's box as it is.
template <class Box, class Other>
inline void coverBox(Box &box, const Other &other) {
    if (box.xMin > box.xMax) {
        box.xMin = other.xMin;
        box.xMax = other.xMax;
        box.yMin = other.yMin;
        box.yMax = other.yMax;
    } else {
        widenBox(box, other);
    }
}

// How far a's start lies past b's start along the reading direction of
// rotation rot (1 to 3 turn it by quarter turns; anything else reads as 0).
template <class Box>
inline double primaryStartDiff(int rot, const Box &a, const Box &b) {
    switch (rot) {
    case 0:
    default: return a.xMin - b.xMin;
    case 1: return a.yMin - b.yMin;
    case 2: return b.xMax - a.xMax;
    case 3: return b.yMax - a.yMax;
    }
}

inline int signOf(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace textlayer
