#include "NumberColumnTables.h"

#include "LayoutTables.h"
#include "TextWord.h"
#include "TolerantSort.h"

#include <algorithm>

namespace textlayer {

namespace {

// Baseline reach of a text row, in font sizes of its first word.
constexpr double rowReachSizes = 0.7;
// Number rows in one cell from which its table is given up.
constexpr int givingUpRows = 2;

struct CellWord {
    int cellId;
    int rot;
    double base, size;
    bool numeric;   // only number characters
    bool digit;     // at least one digit
};

int threeWay(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Counts the number rows of the cell words e[begin, end) (one cell and
// rotation, by baseline).
int numberRows(const std::vector<CellWord> &e, size_t begin, size_t end) {
    int rows = 0;
    size_t i = begin;
    while (i < end) {
        const CellWord &first = e[i];
        bool numeric = true, digit = false;
        for (; i < end && e[i].base - first.base <= rowReachSizes * first.size; ++i) {
            numeric = numeric && e[i].numeric;
            digit = digit || e[i].digit;
        }
        if (numeric && digit) ++rows;
    }
    return rows;
}

}  // namespace

bool isNumberChar(Unicode u) {
    return (u >= '0' && u <= '9') || u == '.' || u == ',' || u == '%' || u == '$' || u == '+' || u == '-' ||
           u == 0x2212 || u == '(' || u == ')';
}

void giveUpNumberColumnTables(const std::vector<TextWord *> &words) {
    std::vector<CellWord> e;
    e.reserve(words.size());
    for (const TextWord *w : words) {
        CellWord c{w->cellId, w->rot, w->base, w->fontSize > 0 ? w->fontSize : 0, true, false};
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
    for (size_t i = 0; i < e.size();) {
        size_t end = i;
        while (end < e.size() && e[end].cellId == e[i].cellId && e[end].rot == e[i].rot) ++end;
        if (numberRows(e, i, end) >= givingUpRows) givenUp.push_back(tableNumberOf(e[i].cellId));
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
