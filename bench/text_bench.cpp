// How long a block takes to become lines when n different glyphs are drawn
// on top of each other in one spot (every word a line of its own, all in
// one baseline bucket): TextBlock::coalesce against the straightforward
// searches of text_block_reference.h, and the whole page through
// TextPage::coalesce; and the regions of a dense grid page.
#include "text_block_reference.h"

#include "PageRegionsBuilding.h"
#include "TextBlock.h"
#include "TextLine.h"
#include "TextPage.h"
#include "TextWord.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace textlayer;

// Glyph i: a distinct code, 5 points wide at size 10 (half the size, so
// the next glyph on the same spot is too far back to continue a line).
TextWord *spotGlyph(int i) {
    const std::u32string text(1, static_cast<char32_t>(0x4E00 + i));
    return new TextWord(0, 100, 105, 84, 94, 92, 10, text, nullptr, i);
}

std::unique_ptr<TextBlock> spotBlock(int n) {
    auto blk = std::make_unique<TextBlock>(nullptr, 0);
    for (int i = 0; i < n; ++i) blk->addWord(spotGlyph(i));
    return blk;
}

int lineCount(const TextBlock &blk) {
    int n = 0;
    for (const TextLine *l = blk.lines; l; l = l->next) ++n;
    return n;
}

// Times `coalesce` alone on a fresh spot block per iteration.
void blockCoalesce(benchmark::State &state, void (*coalesce)(TextBlock &)) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto blk = spotBlock(n);
        state.ResumeTiming();
        coalesce(*blk);
        benchmark::DoNotOptimize(blk->lines);
        state.PauseTiming();
        if (lineCount(*blk) != n) state.SkipWithError("wrong line count");
        blk.reset();
        state.ResumeTiming();
    }
}

void BM_SpotBlockIndexed(benchmark::State &state) {
    blockCoalesce(state, [](TextBlock &blk) { blk.coalesce(); });
}

void BM_SpotBlockStraightforward(benchmark::State &state) {
    blockCoalesce(state, texttest::referenceBlockCoalesce);
}

// A page whose pool holds the n glyphs `glyph` makes, not yet coalesced.
std::unique_ptr<TextPage> glyphPage(int n, TextWord *(*glyph)(int)) {
    auto page = std::make_unique<TextPage>();
    for (int i = 0; i < n; ++i) page->addWord(glyph(i));
    return page;
}

// Times TextPage::coalesce alone on a fresh glyph page per iteration.
void pageCoalesce(benchmark::State &state, TextWord *(*glyph)(int)) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = glyphPage(n, glyph);
        state.ResumeTiming();
        page->coalesce();
        benchmark::DoNotOptimize(page->nBlocks);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

// The same glyphs filed in a page's pool, then blocks and lines for the
// whole page (no ruling-line store, so no table cells).
void BM_SpotPageCoalesce(benchmark::State &state) { pageCoalesce(state, spotGlyph); }

// The same pile with the glyphs a little apart (1000 positions within half
// a point, in no order): filing the words in the page's pool, the page
// coalescing (a block of 60,000 lines, far beyond the lines walked into
// place one by one) and the regions of the page (one row of 60,000 lines).
TextWord *jitteredGlyph(int i) {
    const double x = 100 + ((i * 7919) % 1000) * 0.0005;
    const std::u32string text(1, static_cast<char32_t>(0x4E00 + i));
    return new TextWord(0, x, x + 5, 84, 94, 92, 10, text, nullptr, i);
}

void BM_JitteredSpotPageFiling(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto page = glyphPage(n, jitteredGlyph);
        benchmark::DoNotOptimize(page->pools[0]->pool.data());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

void BM_JitteredSpotPageCoalesce(benchmark::State &state) { pageCoalesce(state, jitteredGlyph); }

// The regions of that page, built from its coalesced blocks.
void BM_JitteredSpotPageRegions(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = glyphPage(n, jitteredGlyph);
        page->coalesce();
        state.ResumeTiming();
        PageRegionsBuilding regions(page->blocks.data(), page->nBlocks);
        benchmark::DoNotOptimize(regions.nLines);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SpotBlockIndexed)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpotBlockStraightforward)
    ->Arg(6000)
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpotPageCoalesce)->Arg(6000)->Arg(60000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JitteredSpotPageFiling)
    ->Arg(6000)
    ->Arg(12000)
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JitteredSpotPageCoalesce)
    ->Arg(6000)
    ->Arg(12000)
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_JitteredSpotPageRegions)
    ->Arg(6000)
    ->Arg(12000)
    ->Arg(60000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A dense grid: rows of 400 one-digit words 3.9 points apart at size 1,
// every word a line and a column group of its own, so that each line's row
// tests face a row of hundreds of lines against hundreds of groups. The
// regions through the group index, and (rows 50 only, it takes seconds)
// by walking every group for every line of the row.
constexpr int gridColumns = 400;
constexpr double gridStep = 3.9;

std::unique_ptr<TextPage> gridPage(int rows) {
    auto page = std::make_unique<TextPage>();
    for (int r = 0; r < rows; ++r) {
        const double base = 10 + r * gridStep;
        for (int c = 0; c < gridColumns; ++c) {
            const double x = 10 + c * gridStep;
            const std::u32string text(1, static_cast<char32_t>(U'0' + (r + c) % 10));
            page->addWord(new TextWord(0, x, x + 0.556, base - 0.95, base + 0.35, base, 1, text, nullptr,
                                       r * gridColumns + c));
        }
    }
    page->coalesce();
    return page;
}

void gridRegions(benchmark::State &state, bool rowIndex) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = gridPage(rows);
        state.ResumeTiming();
        PageRegionsBuilding regions(page->blocks.data(), page->nBlocks, rowIndex);
        benchmark::DoNotOptimize(regions.nLines);
        state.PauseTiming();
        if (regions.nLines != rows * gridColumns) state.SkipWithError("words did not stay lines");
        page.reset();
        state.ResumeTiming();
    }
}

void BM_DenseGridRegions(benchmark::State &state) { gridRegions(state, true); }
void BM_DenseGridRegionsWalked(benchmark::State &state) { gridRegions(state, false); }

BENCHMARK(BM_DenseGridRegions)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseGridRegionsWalked)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
