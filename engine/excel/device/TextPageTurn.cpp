/*
 * Counts each rotation pool's characters and turns the page when its sideways words hold more than
 * half of them.
 */
#include "TextPageTurn.h"

#include "TextPage.h"

namespace textlayer {

namespace {

long charsInPool(const TextPool *pool) {
    long n = 0;
    if (!pool) return n;
    for (const TextWord *head : pool->pool)
        for (const TextWord *w = head; w; w = w->next) n += w->len;
    return n;
}

}  // namespace

int uprightTurn(const TextPage &page) {
    long chars[4];
    for (int rot = 0; rot < 4; ++rot) chars[rot] = charsInPool(page.pools[rot].get());
    const long sideways = chars[1] + chars[3];
    // Sideways needs more than half: rotations 0/1/2/3 holding 40/30/0/20 give 100 > 90, and 30 >=
    // 20 gives 270.
    if (2 * sideways <= chars[0] + chars[2] + sideways) return 0;
    return chars[1] >= chars[3] ? 270 : 90;
}

}  // namespace textlayer
