// Filing words in a pool against the straightforward bucket walk of
// text_block_reference.h, on random arrivals: ties, growth on both sides,
// all rotations, a stray word of another rotation or a NaN edge now and
// then, and words taken out between fillings. Every bucket must hold the same words in the same order.
#include "text_block_reference.h"

#include "TextPool.h"
#include "TextWord.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace textlayer;

namespace {

struct Arrival {
    int rot;
    double nearEdge, base;
};

TextWord *makeWord(const Arrival &a, int id) {
    // Width 3 along the reading direction, 10 across; the id in charPos.
    double xMin, xMax, yMin, yMax;
    switch (a.rot) {
    case 0: xMin = a.nearEdge, xMax = a.nearEdge + 3, yMin = a.base - 8, yMax = a.base + 2; break;
    case 1: yMin = a.nearEdge, yMax = a.nearEdge + 3, xMin = a.base - 2, xMax = a.base + 8; break;
    case 2: xMax = a.nearEdge, xMin = a.nearEdge - 3, yMin = a.base - 2, yMax = a.base + 8; break;
    default: yMax = a.nearEdge, yMin = a.nearEdge - 3, xMin = a.base - 8, xMax = a.base + 2; break;
    }
    return new TextWord(a.rot, xMin, xMax, yMin, yMax, a.base, 10, U"w", nullptr, id);
}

std::string describe(const TextPool &p) {
    std::string out = std::to_string(p.minBaseIdx) + ".." + std::to_string(p.maxBaseIdx) + " cursor " +
                      (p.cursor ? std::to_string(p.cursor->charPos) : "-") + "@" +
                      std::to_string(p.cursorBaseIdx) + ":";
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        if (!p.getPool(idx)) continue;
        out += " [" + std::to_string(idx) + "]";
        for (const TextWord *w = p.getPool(idx); w; w = w->next) out += " " + std::to_string(w->charPos);
    }
    return out;
}

// Takes out every third word of the pool, as page coalescing does: heads
// through setPool or by relinking, then the cursor is reset.
void takeSomeOut(TextPool &p, bool throughSetPool) {
    int n = 0;
    for (int idx = p.minBaseIdx; idx <= p.maxBaseIdx; ++idx) {
        TextWord *prev = nullptr;
        for (TextWord *w = p.getPool(idx); w;) {
            TextWord *next = w->next;
            if (n++ % 3 == 0 && (throughSetPool || prev)) {
                if (prev)
                    prev->next = next;
                else
                    p.setPool(idx, next);
                delete w;
            } else {
                prev = w;
            }
            w = next;
        }
    }
    p.cursor = nullptr;
    p.cursorBaseIdx = -1;
}

TEST(TextPoolIndex, SameBucketsAsTheWalk) {
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const int rot = static_cast<int>(seed % 4);
        const int n = seed % 100 == 0 ? 2000 : 1 + pick(60);
        const bool inOrder = pick(3) == 0;
        std::vector<Arrival> arrivals;
        for (int i = 0; i < n; ++i) {
            Arrival a;
            a.rot = pick(40) == 0 ? pick(4) : rot;
            a.nearEdge = inOrder ? 100 + i / 3 : 100 + pick(30) * 0.5;
            if (pick(200) == 0) a.nearEdge = std::numeric_limits<double>::quiet_NaN();
            a.base = pick(10) == 0 ? -600 + pick(2200) : 100 + pick(12);
            arrivals.push_back(a);
        }
        TextPool indexed, walked;
        int id = 0;
        auto fill = [&](int from, int to) {
            for (int i = from; i < to; ++i, ++id) {
                indexed.addWord(makeWord(arrivals[static_cast<size_t>(i)], id));
                texttest::referencePoolAddWord(walked, makeWord(arrivals[static_cast<size_t>(i)], id));
            }
        };
        fill(0, n / 2);
        if (seed % 5 == 0) {
            takeSomeOut(indexed, seed % 10 == 0);
            takeSomeOut(walked, seed % 10 == 0);
        }
        fill(n / 2, n);
        ASSERT_EQ(describe(indexed), describe(walked)) << "seed " << seed;
    }
}

}  // namespace
