// Page to worksheet: TextPage::dump and the two ways a region is written
// (a grid of cells, or runs of lines), with the line orders they use.
#include "TextPage.h"

#include "CellNumber.h"
#include "ColumnGrid.h"
#include "OverlapRatio.h"
#include "PageRegionsBuilding.h"
#include "SheetPlacement.h"
#include "TextColumnGroup.h"
#include "TextRegion.h"
#include "TolerantSort.h"

#include "pdf_ulin.h"
#include "tk_trace.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include <GlobalParams.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace textlayer {

namespace {

// A run of lines longer than this is reported (and written all the same).
constexpr int maxRunChars = 1024;
// Narrow one-character lines (stray dots) are not written.
constexpr double dotWidth = 0.3;

bool isDot(const TextLine *line) {
    return line->len == 1 && std::fabs(line->xMin - line->xMax) < dotWidth;
}

double ovx(const TextLine *a, const TextLine *b) {
    return maxOverlapRatio(a->xMin, a->xMax, b->xMin, b->xMax);
}

double ovy(const TextLine *a, const TextLine *b) {
    return maxOverlapRatio(a->yMin, a->yMax, b->yMin, b->yMax);
}

// False when a character of the line has no spelling in cell text: the
// cell then holds text, never a number made of what is left (an arrow
// before 85 is not the number 85).
bool appendLineText(std::string &text, const TextLine *line) {
    const int n = std::min<int>(line->len, static_cast<int>(line->text.size()));
    bool whole = true;
    for (int k = 0; k < n; ++k) whole &= TextPage::appendCellChar(text, line->text[k]);
    return whole;
}

bool isCellBlank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

// Drops the blanks the text starts and ends with: the blank a run puts after
// each line, and those a lost first or last character leaves. A text of
// blanks only becomes empty. Blanks inside stay as they are.
void dropOuterBlanks(std::string &text) {
    size_t n = text.size();
    while (n > 0 && isCellBlank(text[n - 1])) --n;
    text.resize(n);
    size_t first = 0;
    while (first < n && isCellBlank(text[first])) ++first;
    text.erase(0, first);
}

// One word of at least one character: the only lines whose text may become a
// number in a grid cell.
bool isSingleWord(const TextLine *line) {
    return line->words != nullptr && line->words->next == nullptr && line->words->len >= 1;
}

// The cells of the table a table region shows. A region whose lines name no
// table of the store (which the cell ids rule out) keeps its text: its lines
// are then placed by their groups.
struct TableView {
    const pdf_uline_processor *store = nullptr;
    const pdf_uline_processor::reg_item *table = nullptr;

    int count() const { return table ? static_cast<int>(table->cells.size()) : 0; }
    int index(const TextLine *line) const {
        const int i = store ? store->cell_index(std::abs(line->cellId)) : -1;
        return i >= 0 ? i : std::abs(line->cellId) % 10000;
    }
    const pdf_uline_processor::cell_item *cell(int c) const {
        return table && c >= 0 && c < count() ? &table->cells[static_cast<size_t>(c)] : nullptr;
    }
    // The whole area of a (joined) cell; only for a valid index.
    pdf_uline_processor::cell_item area(int c) const { return table->area(static_cast<size_t>(c)); }
    // Height of grid row `row` of the cell (0 = its own), truncated to points.
    int rowHeight(int c, int row) const {
        const pdf_uline_processor::cell_item *g = cell(c + row * table->columns());
        return g ? static_cast<int>(g->yMax - g->yMin) : 0;
    }
};

}  // namespace

// Within one table a cell's id grows with its index (also for tables whose
// ids lie above the plain table x 10000 + index range), so the id itself
// orders the cells.
int TextLine::cmpCellYX(const TextLine *a, const TextLine *b) {
    const int ka = std::abs(a->cellId), kb = std::abs(b->cellId);
    if (ka != kb) return ka < kb ? -1 : 1;
    return cmpYX(a, b);
}

int TextRegion::gridScore() const {
    const int m = nGroups();
    bool offsetHeavy = false, hasSubs = false, goesUp = false, sparse = false;
    int total = 0, sumSteps = 0, maxSteps = 0;
    for (const auto &g : groups) {
        const int nl = g->nLines();
        if (nl > 0 && g->offsetLines * 100 / nl > 15) offsetHeavy = true;
        if (!g->subRegions.empty()) hasSubs = true;
        double prev = 0, lastSize = 0;
        int steps = 0, maxLen = 0;
        for (const TextLine *line : g->lines) {
            double s = line->avgFontSize();
            if (s == 0) s = 8;
            const double t = 0.6 * s;
            if (line->base + t < prev) goesUp = true;
            if (prev + t < line->base) ++steps;
            ++total;
            prev = line->base;
            maxLen = std::max(maxLen, line->len);
            lastSize = s;
        }
        sumSteps += steps;
        maxSteps = std::max(maxSteps, steps);
        if (maxLen < 2 && lastSize < 30) sparse = true;
    }
    // Without steps there is no ratio, and every test on it fails.
    const bool columnsStepDown =
        maxSteps > 0 && static_cast<double>(sumSteps) / (static_cast<double>(m) * maxSteps) > 0.3;
    const bool lineRuns = !isTable() && parentGroups < 2 &&
                          ((!goesUp && !sparse && columnsStepDown && maxSteps >= 5 && m == 2) ||
                           (offsetHeavy && m < 5) || hasSubs);
    return lineRuns ? 0 : total;
}

void TextPage::dump(xls_workbook *workbook, int pageCount) {
    tk_trace(2, "TextPage::dump");
    // The map is the library's own cache entry: held, never released here.
    if (globalParams == nullptr || globalParams->getTextEncoding() == nullptr) return;
    if (workbook == nullptr) return;

    for (TextBlock *blk : blocks) {
        if (blk == nullptr) continue;
        TextLine **link = &blk->lines;
        while (*link != nullptr) {
            TextLine *line = *link;
            if (line->base < 0) line->base = 0.72 * line->yMax + 0.28 * line->yMin;
            if (line->words == nullptr) {
                // Unlinked lines are no longer the block's to free.
                *link = line->next;
                if (blk->curLine == line) blk->curLine = nullptr;
                delete line;
                continue;
            }
            link = &line->next;
        }
    }
    tk_trace(1, "> \"undoing\" the layout");

    const std::string name = "Page_" + std::to_string(pageCount + 1);
    xls_worksheet *sheet = workbook->add_sheet(name);
    if (sheet == nullptr) return;

    PageRegionsBuilding regions(blocks.data(), static_cast<int>(blocks.size()));
    ColumnGrid grid;
    grid.build(regions);

    SheetPlacement place(sheet);
    for (int c = 0; c < grid.columnCount; ++c) {
        double w = grid.edges[c + 1] - grid.edges[c];
        if (w < 10) w = 10;
        place.columnWidth(c, static_cast<int>(w * 0.3 + 0.5));
    }

    int row = 0;
    for (const auto &region : regions.regions) {
        if (region->id == TextRegion::verticalTextId || region->nGroups() == 0) continue;
        row += dumpRegion(sheet, region.get(), &grid, row);
    }
}

int TextPage::dumpRegion(xls_worksheet *sheet, TextRegion *region, ColumnGrid *grid, int firstRow) {
    if (sheet == nullptr || region == nullptr || grid == nullptr) return 0;
    const int score = region->gridScore();
    const int m = region->nGroups();
    if (m == 0) return 0;
    SheetPlacement place(sheet);

    if (score == 0) {
        // Line runs: each group from firstRow down, its sub-regions in between.
        int maxUsed = 0;
        for (size_t k = 0; k < region->groups.size(); ++k) {
            const auto &g = region->groups[k];
            // Where the grid has no edge between this group and the next,
            // this group's rows end before the next group's first column, so
            // that no merged range covers the next group's text.
            double xMax = g->xMax;
            if (k + 1 < region->groups.size()) {
                const int nextFirst = grid->firstColumn(region->groups[k + 1]->xMin);
                if (nextFirst < grid->columnCount && grid->lastColumn(xMax) >= nextFirst)
                    xMax = std::min(xMax, grid->edges[nextFirst]);
            }
            const auto &subs = g->subRegions;
            size_t nextLine = 0, nextSub = 0;
            double limit = (region->parentGroups == 0 && !subs.empty()) ? subs[0]->yMin : g->yMax;
            int used = 0;
            while (nextLine < g->lines.size() || nextSub < subs.size()) {
                std::vector<TextLine *> batch;
                // After the last sub-region every remaining line is written,
                // also one whose baseline lies below the group's box.
                while (nextLine < g->lines.size() &&
                       (nextSub >= subs.size() || g->lines[nextLine]->base <= limit))
                    batch.push_back(g->lines[nextLine++]);
                if (!batch.empty()) {
                    tolerantSort(batch, TextLine::cmpYX);
                    used += dumpLines(sheet, grid, firstRow + used, g->xMin, xMax, batch.data(),
                                      static_cast<int>(batch.size()));
                }
                if (nextSub < subs.size()) {
                    used += dumpRegion(sheet, subs[nextSub].get(), grid, firstRow + used);
                    ++nextSub;
                    limit = nextSub < subs.size() ? subs[nextSub]->yMin : g->yMax;
                }
            }
            maxUsed = std::max(maxUsed, used);
        }
        return maxUsed;
    }

    // Grid mode.
    std::vector<TextLine *> lines;
    lines.reserve(score);
    for (int k = 0; k < m; ++k) {
        for (TextLine *line : region->groups[k]->lines) {
            line->gap = k;
            lines.push_back(line);
        }
    }
    const int w = static_cast<int>(lines.size());
    if (w == 0) return 0;

    const bool table = region->isTable();
    // cell[i]: the grid cell of lines[i], kept apart from cellId so that text
    // grids of 10000 cells or more stay consistent.
    std::vector<int> cell(w, 0);
    TableView view;
    if (table) {
        tolerantSort(lines, TextLine::cmpCellYX);
        view.store = &pdf_uline_processor::instance();
        if (w > 0) view.table = view.store->table_of_cell(std::abs(lines[0]->cellId));
        for (int i = 0; i < w; ++i) cell[i] = view.index(lines[i]);
    } else {
        tolerantSort(lines, TextLine::cmpYX);
        int c = 0;
        for (int i = 0; i < w; ++i) {
            TextLine *line = lines[i];
            const int prevGroup = i == 0 ? 0 : lines[i - 1]->gap;
            const int d = line->gap - prevGroup;
            if (d < 0)
                c += d + m;
            else if (d > 0)
                c += d;
            else if (i > 0 && std::fabs(lines[i - 1]->yMax - line->yMax) > 0.5 * line->avgFontSize())
                c += m;
            cell[i] = c;
            line->cellId = (region->id + 1) * 10000 + c;
        }
    }

    int style = (region->ruleTwips + 10) / 20;
    style = std::max(1, std::min(3, style));

    int lastCell = -1, prevEnd = 0, maxRow = 0, pos = 0;
    // Row of the cell written last, empty table cells included: a cell must
    // not begin inside the one written before it in its row, also when that
    // one is empty and the text cell is the region's first.
    int prevRow = -1;
    auto borders = [&](xls_cell *c) {
        for (int side = 0; side < 4; ++side) c->set_border(side, style, 0);
    };
    // Last worksheet column written for each cell that spans rows, for the
    // rows it covers below its own.
    std::vector<int> writtenLast(table ? static_cast<size_t>(view.count()) : 0, -1);
    // The labels under a cell's merged range besides its first: empty, with
    // the four borders.
    auto fillers = [&](int row, int rows, int first, int last) {
        for (int r = row; r < row + rows; ++r)
            for (int col2 = r == row ? first + 1 : first; col2 <= last; ++col2)
                if (xls_cell *f = place.label(firstRow + r, col2, std::string())) borders(f);
    };
    auto emptyCell = [&](int e) {
        const int row = e / m, col = e % m;
        const int prev = col == 0 ? -1 : prevEnd;
        const pdf_uline_processor::cell_item *box = view.cell(e);
        if (box == nullptr) return;
        if (box->owner >= 0) {
            // Written with the joined cell that covers it; a cell after it in
            // its row must not begin in that one's last column.
            if (box->owner / m != row) {
                prevEnd = writtenLast[static_cast<size_t>(box->owner)];
                prevRow = row;
            }
            return;
        }
        const pdf_uline_processor::cell_item area = view.area(e);
        int first = grid->firstColumn(area.xMin);
        int last = grid->lastColumn(area.xMax);
        prevEnd = last;
        if (prevRow == row && prev >= 0 && prev >= first && last > first) ++first;
        prevRow = row;
        // An empty cell has no text to show: it ends before the column where
        // the next cell of its row begins, so that cell is never under it.
        const int after = col + std::max(1, box->colSpan);
        if (const pdf_uline_processor::cell_item *next = after < m ? view.cell(row * m + after) : nullptr) {
            const int nextFirst = grid->firstColumn(next->xMin);
            if (nextFirst <= last) prevEnd = last = std::max(first, nextFirst - 1);
        }
        const int rows = std::max(1, box->rowSpan);
        if (first < last || rows > 1) place.merge(firstRow + row, firstRow + row + rows - 1, first, last);
        if (rows > 1) writtenLast[static_cast<size_t>(e)] = last;
        xls_cell *c = place.label(firstRow + row, first, std::string());
        if (c != nullptr) {
            c->set_wrap(1);
            borders(c);
        }
        fillers(row, rows, first, last);
    };

    while (pos < w) {
        const TextLine *line = lines[pos];
        const int c = cell[pos];
        if (table) {
            for (int e = lastCell + 1; e < c; ++e) emptyCell(e);
            lastCell = std::max(lastCell, c - 1);
        }
        const int row = c / m, col = c % m;
        if (row > maxRow) {
            maxRow = row;
            if (prevRow != row) prevEnd = -1;
        }
        int u = 1;
        while (pos + u < w && cell[pos + u] == c) ++u;

        double x0, x1;
        int rows = 1;            // worksheet rows of the cell
        bool joined = false;     // a joined table cell, its extent all its own
        if (const pdf_uline_processor::cell_item *box = table ? view.cell(c) : nullptr) {
            const pdf_uline_processor::cell_item area = view.area(c);
            x0 = area.xMin;
            x1 = area.xMax;
            rows = std::max(1, box->rowSpan);
            joined = box->rowSpan > 1 || box->colSpan > 1;
            for (int r = 0; r < rows; ++r) place.rowHeight(firstRow + row + r, view.rowHeight(c, r));
        } else {
            const TextColumnGroup &g = *region->groups[line->gap];
            x0 = g.xMin;
            x1 = g.xMax;
        }
        int first = grid->firstColumn(x0), last = grid->lastColumn(x1);
        if ((pos > 0 || prevRow == row) && prevEnd >= 0 && prevEnd >= first && last > first) ++first;
        prevEnd = last;
        prevRow = row;

        if (pos + u < w && !joined) {
            const int h = lines[pos + u]->gap;
            if (h > col && h < m) {
                const TextColumnGroup &next = *region->groups[h];
                if (last >= grid->firstColumn(next.xMin)) {
                    if (next.xMax - next.xMin < 10) {
                        ++u;
                    } else if (last > first &&
                               maxOverlapRatio(grid->edges[last], grid->edges[last + 1], x0, x1) < 0.55) {
                        --last;
                        --prevEnd;
                    }
                }
            }
        }
        if (first < last || rows > 1) place.merge(firstRow + row, firstRow + row + rows - 1, first, last);
        if (rows > 1) writtenLast[static_cast<size_t>(c)] = last;

        std::string text;
        const bool whole = appendLineText(text, line);
        if (u >= 2) {
            text += ' ';
            for (int k = 1; k < u; ++k) {
                text += ' ';
                appendLineText(text, lines[pos + k]);
                text += ' ';
            }
        }
        dropOuterBlanks(text);
        double value = 0;
        xls_cell *out;
        if (u == 1 && whole && isSingleWord(line) && readCellNumber(text, value))
            out = place.number(firstRow + row, first, value, text);
        else
            out = place.label(firstRow + row, first, text);
        if (out != nullptr) {
            out->set_halign(1);
            setCellFont(line, out);
            if (first == last && rows == 1) place.fitNumber(out);
            if (table) {
                out->set_wrap(1);
                borders(out);
            }
        }
        if (table) fillers(row, rows, first, last);
        pos += u;
        lastCell = c;
    }
    if (table) {
        for (int e = lastCell + 1; e < view.count(); ++e) emptyCell(e);
        // The table's empty last rows belong to it: the next region starts
        // below them rather than over their borders.
        if (view.count() > 0) maxRow = std::max(maxRow, (view.count() - 1) / m);
    }
    return maxRow + 1;
}

int TextPage::dumpLines(xls_worksheet *sheet, ColumnGrid *grid, int firstRow, double xMin,
                        double xMax, TextLine **lines, int n) {
    if (n <= 0 || sheet == nullptr || grid == nullptr || lines == nullptr) return 0;
    SheetPlacement place(sheet);
    const int first = grid->firstColumn(xMin), last = grid->lastColumn(xMax);
    int rows = 0, i = 0;
    while (i < n) {
        const TextLine *lead = lines[i];
        if (isDot(lead) || lead->words == nullptr) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n) {
            const TextLine *m = lines[end];
            double s = m->avgFontSize();
            if (s == 0) s = curFontSize;
            const double dBase = std::fabs(m->base - lead->base);
            const bool joins =
                (ovx(m, lead) < 0.3 && m->xMin > lead->xMin && (dBase < 0.6 * s || ovy(m, lead) > 0.6)) ||
                dBase < 0.1 || ovy(m, lead) > 0.9;
            if (!joins) break;
            ++end;
        }
        std::string text;
        int nChars = 0;
        bool whole = true;
        for (int k = i; k < end; ++k) {
            whole &= appendLineText(text, lines[k]);
            nChars += lines[k]->len;
            text += ' ';
        }
        if (nChars > maxRunChars) std::fputs("error in TextPage::dumpLines(...)\n", stdout);
        if (first < last) place.merge(firstRow + rows, first, last);
        dropOuterBlanks(text);
        double value = 0;
        xls_cell *out;
        if (whole && readCellNumber(text, value))
            out = place.number(firstRow + rows, first, value, text);
        else
            out = place.label(firstRow + rows, first, text);
        if (out != nullptr) {
            out->set_halign(1);
            setCellFont(lead, out);
            if (first == last) place.fitNumber(out);
        }
        ++rows;
        i = end;
    }
    return rows;
}

}  // namespace textlayer
