#include "NumberColumnTables.h"

#include "LayoutTables.h"
#include "TextWord.h"
#include "TolerantSort.h"

#include "xls_limits.h"

#include <UnicodeTypeTable.h>
#include <goo/gmem.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace textlayer {

namespace {

// Baseline reach of a text row, in font sizes of its first word.
constexpr double rowReachSizes = 0.7;
// Number rows in one cell from which its table is given up.
constexpr int givingUpRows = 2;
// Words of a row this far apart, in font sizes of the row's first word,
// stand at a column gap: line building ends a line there.
constexpr double columnGapSizes = 1.5;
// Figures of two rows whose starts (or ends) lie this near, in font sizes
// of the upper row's first word, stand at one place.
constexpr double figureAlignSizes = 0.1;

struct CellWord {
    int cellId;
    int rot;
    double base, size;
    double start, end;   // along the reading direction, points
    int chars;           // characters the cell text gets from it
    bool numeric;        // only number characters
    bool digit;          // at least one digit
};

int threeWay(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// A stretch along the reading direction between two words of a row.
struct Gap {
    double from, to;
};

// What one text row of a cell is made of.
struct TextRow {
    bool numbers = true;     // only number words, with a digit somewhere
    std::vector<Gap> gaps;   // its column gaps, in reading order
    bool figure = false;     // it ends in a figure after a label
    double figureStart = 0, figureEnd = 0;
    double size = 0;         // font size of its first word
    int chars = 0;           // its text in the cell: one blank between words, two at a gap
};

// The row of the cell words e[begin, end), which `order` holds sorted along
// the reading direction.
TextRow readRow(const std::vector<CellWord> &e, std::vector<size_t> &order, size_t begin, size_t end) {
    order.clear();
    bool digit = false;
    TextRow row;
    for (size_t i = begin; i < end; ++i) {
        order.push_back(i);
        row.numbers = row.numbers && e[i].numeric;
        digit = digit || e[i].digit;
    }
    row.numbers = row.numbers && digit;
    tolerantSort(order, [&](size_t a, size_t b) { return threeWay(e[a].start, e[b].start); });
    const CellWord &first = e[order.front()];
    row.size = first.size;
    row.chars = first.chars;
    for (size_t k = 1; k < order.size(); ++k) {
        const CellWord &prev = e[order[k - 1]], &w = e[order[k]];
        const bool atGap = row.size > 0 && w.start - prev.end >= columnGapSizes * row.size;
        if (atGap) row.gaps.push_back({prev.end, w.start});
        row.chars += (atGap ? 2 : 1) + w.chars;
    }
    const CellWord &last = e[order.back()];
    if (order.size() >= 2 && last.numeric && last.digit && !first.numeric) {
        row.figure = true;
        row.figureStart = last.start;
        row.figureEnd = last.end;
    }
    return row;
}

// Two consecutive rows that are rows of a table: columns at the same places.
bool sameColumns(const TextRow &a, const TextRow &b) {
    for (const Gap &ga : a.gaps)
        for (const Gap &gb : b.gaps)
            if (std::max(ga.from, gb.from) < std::min(ga.to, gb.to)) return true;
    const double near = figureAlignSizes * a.size;
    return a.figure && b.figure &&
           (std::fabs(a.figureStart - b.figureStart) < near || std::fabs(a.figureEnd - b.figureEnd) < near);
}

// Whether the cell words e[begin, end) (one cell and rotation, by baseline)
// hold rows that one cell text cannot show.
bool holdsRows(const std::vector<CellWord> &e, size_t begin, size_t end, std::vector<size_t> &order) {
    int numberRows = 0, rows = 0;
    size_t joined = 0;   // the cell's text, two blanks between rows
    TextRow prev;
    size_t i = begin;
    while (i < end) {
        const CellWord &first = e[i];
        size_t rowEnd = i;
        while (rowEnd < end && e[rowEnd].base - first.base <= rowReachSizes * first.size) ++rowEnd;
        TextRow row = readRow(e, order, i, rowEnd);
        i = rowEnd;
        if (row.numbers && ++numberRows >= givingUpRows) return true;
        if (rows > 0 && sameColumns(prev, row)) return true;
        joined += static_cast<size_t>(row.chars) + (rows > 0 ? 2 : 0);
        ++rows;
        if (rows >= 2 && joined > xls_limits::max_label_chars) return true;
        prev = std::move(row);
    }
    return false;
}

int cellChars(const TextWord &w) {
    int n = 0;
    for (int k = 0; k < w.len; ++k) n += cellTextChars(w.text[static_cast<size_t>(k)]);
    return n;
}

}  // namespace

int cellTextChars(Unicode u) {
    if ((u & 0xFF00u) == 0) {
        const Unicode b = u & 0xFFu;
        return b == 11 || b == 12 || b == 14 ? 3 : 1;
    }
    if (u >= 0xFB00 && u <= 0xFB06) return 3;
    if (u == 0x2264 || u == 0x2265) return 2;
    int n = 0;
    Unicode *decomposed = unicodeNormalizeNFKC(&u, 1, &n, nullptr);
    gfree(decomposed);
    return std::max(n, 1);
}

bool isNumberChar(Unicode u) {
    return (u >= '0' && u <= '9') || u == '.' || u == ',' || u == '%' || u == '$' || u == '+' || u == '-' ||
           u == 0x2212 || u == '(' || u == ')';
}

void giveUpNumberColumnTables(const std::vector<TextWord *> &words) {
    std::vector<CellWord> e;
    e.reserve(words.size());
    for (const TextWord *w : words) {
        double start = w->xMin, end = w->xMax;
        if (w->rot == 1) start = w->yMin, end = w->yMax;
        if (w->rot == 2) start = -w->xMax, end = -w->xMin;
        if (w->rot == 3) start = -w->yMax, end = -w->yMin;
        CellWord c{w->cellId, w->rot, w->base, w->fontSize > 0 ? w->fontSize : 0, start, end, cellChars(*w), true, false};
        for (int k = 0; k < w->len; ++k) {
            const Unicode u = w->text[static_cast<size_t>(k)];
            c.numeric = c.numeric && isNumberChar(u);
            c.digit = c.digit || (u >= '0' && u <= '9');
        }
        e.push_back(c);
    }
    tolerantSort(e, [](const CellWord &a, const CellWord &b) {
        if (a.cellId != b.cellId) return a.cellId < b.cellId ? -1 : 1;
        if (a.rot != b.rot) return a.rot < b.rot ? -1 : 1;
        return threeWay(a.base, b.base);
    });

    std::vector<int> givenUp;   // table numbers, ascending once complete
    std::vector<size_t> order;
    for (size_t i = 0; i < e.size();) {
        size_t end = i;
        while (end < e.size() && e[end].cellId == e[i].cellId && e[end].rot == e[i].rot) ++end;
        if (holdsRows(e, i, end, order)) givenUp.push_back(tableNumberOf(e[i].cellId));
        i = end;
    }
    if (givenUp.empty()) return;
    std::sort(givenUp.begin(), givenUp.end());
    givenUp.erase(std::unique(givenUp.begin(), givenUp.end()), givenUp.end());
    // The ids are decoded while the tables still stand.
    for (TextWord *w : words)
        if (std::binary_search(givenUp.begin(), givenUp.end(), tableNumberOf(w->cellId))) w->cellId = 0;
    for (int table : givenUp)
        if (table != 0) giveUpTable(table);
}

}  // namespace textlayer
