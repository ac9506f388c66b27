// The one sort for comparisons with tolerances (-1, 0, 1 results that need
// not be a strict weak order). A stable merge sort: it only ever reads inside
// the range, so an inconsistent comparison gives some order, never a crash.
// std::sort must never be handed such a comparison.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace textlayer {

// cmp(a, b) < 0 when a goes before b.
template <class T, class Cmp>
void tolerantSort(std::vector<T> &items, Cmp cmp) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<T> buffer(items.size());
    std::vector<T> *from = &items, *to = &buffer;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Take from the right run only when it is strictly first: stable.
                if (cmp((*from)[j], (*from)[i]) < 0)
                    (*to)[k++] = std::move((*from)[j++]);
                else
                    (*to)[k++] = std::move((*from)[i++]);
            }
            while (i < mid) (*to)[k++] = std::move((*from)[i++]);
            while (j < hi) (*to)[k++] = std::move((*from)[j++]);
        }
        std::swap(from, to);
    }
    if (from != &items) items = std::move(*from);
}

}  // namespace textlayer
