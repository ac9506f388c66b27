#include "pdf_ulin_spans.h"

#include "TolerantSort.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

typedef pdf_uline_processor::line_item line_item;

// A rule lies on a bound as it would join that bound's run: twice its middle
// within 7 px of twice the bound.
constexpr double run_tolerance = 7;
// Rules covering less than this share of the side two cells have in common
// leave them open to each other.
constexpr double drawn_share = 0.5;
// Rounds of joins across columns, then rows: later rounds only join what an
// earlier one made into matching rectangles.
constexpr int join_rounds = 3;

bool horizontal(const line_item &l) { return l.yMax - l.yMin < 7; }

}  // namespace

pdf_uline_processor::cell_item pdf_uline_processor::reg_item::area(std::size_t c) const {
    cell_item a = cells[c];
    if (a.rowSpan > 1 || a.colSpan > 1) {
        const std::size_t last = c + static_cast<std::size_t>(a.rowSpan - 1) * static_cast<std::size_t>(columns()) +
                                 static_cast<std::size_t>(a.colSpan - 1);
        if (last < cells.size()) {
            a.xMax = cells[last].xMax;
            a.yMax = cells[last].yMax;
        }
    }
    return a;
}

pdf_ulin_joins::pdf_ulin_joins(std::vector<double> rows, std::vector<double> cols)
    : rows_(std::move(rows)), cols_(std::move(cols)) {
    if (cols_.size() > 2) down_.resize(cols_.size() - 2);
    if (rows_.size() > 2) across_.resize(rows_.size() - 2);
}

int pdf_ulin_joins::inner_bound(const std::vector<double> &bounds, double sum, std::size_t &finger) {
    const std::size_t n = bounds.size();
    if (n < 3) return -1;
    // The first inner bound with 2 x bound > sum - 7, walked from the last
    // answer: rules come ordered by their middles, or nearly so.
    std::size_t i = std::min(std::max<std::size_t>(finger, 1), n - 1);
    while (i < n - 1 && 2 * bounds[i] <= sum - run_tolerance) ++i;
    while (i > 1 && 2 * bounds[i - 1] > sum - run_tolerance) --i;
    finger = i;
    // Bounds lie more than 7 px apart, so at most one is near enough.
    if (i == n - 1 || !(std::fabs(sum - 2 * bounds[i]) < run_tolerance)) return -1;
    return static_cast<int>(i);
}

void pdf_ulin_joins::add(const line_item &l) {
    if (horizontal(l)) {
        const int i = inner_bound(rows_, l.yMin + l.yMax, row_finger_);
        if (i > 0) across_[static_cast<std::size_t>(i - 1)].emplace_back(l.xMin, l.xMax);
    } else {
        const int j = inner_bound(cols_, l.xMin + l.xMax, col_finger_);
        if (j > 0) down_[static_cast<std::size_t>(j - 1)].emplace_back(l.yMin, l.yMax);
    }
}

void pdf_ulin_joins::mark_open(stretches &s, const std::vector<double> &sides, char *open, std::size_t stride) {
    auto starts_first = [](const std::pair<double, double> &a, const std::pair<double, double> &b) {
        return a.first < b.first ? -1 : (b.first < a.first ? 1 : 0);
    };
    // A table's own rules come in order along each bound.
    if (!std::is_sorted(s.begin(), s.end(), [&](const auto &a, const auto &b) { return starts_first(a, b) < 0; }))
        textlayer::tolerantSort(s, starts_first);
    std::size_t next = 0;   // first stretch that may still reach the current span
    double reach = 0;       // end of the union of the stretches before `next`
    for (std::size_t k = 0; k + 1 < sides.size(); ++k) {
        const double lo = sides[k], hi = sides[k + 1];
        double covered = 0, from = lo;
        // The union of the stretches within lo..hi, walked in start order.
        if (next > 0 && reach > from) {
            covered += std::min(reach, hi) - from;
            from = std::min(reach, hi);
        }
        std::size_t q = next;
        for (; q < s.size() && s[q].first < hi; ++q) {
            const double a = std::max(s[q].first, from), b = std::min(s[q].second, hi);
            if (b > a) {
                covered += b - a;
                from = b;
            }
            reach = std::max(reach, s[q].second);
        }
        next = q;
        open[k * stride] = covered < drawn_share * (hi - lo);
    }
}

bool pdf_ulin_joins::find_open() {
    const std::size_t nr = rows_.size() - 1, nc = cols_.size() - 1;
    open_right_.assign(nr * nc, 0);
    open_down_.assign(nr * nc, 0);
    for (std::size_t j = 1; j < nc; ++j) mark_open(down_[j - 1], rows_, &open_right_[j - 1], nc);
    for (std::size_t i = 1; i < nr; ++i) mark_open(across_[i - 1], cols_, &open_down_[(i - 1) * nc], 1);
    return std::find(open_right_.begin(), open_right_.end(), 1) != open_right_.end() ||
           std::find(open_down_.begin(), open_down_.end(), 1) != open_down_.end();
}

void pdf_ulin_joins::apply(pdf_uline_processor::reg_item &t) const {
    const int nr = static_cast<int>(rows_.size()) - 1, nc = static_cast<int>(cols_.size()) - 1;
    if (nr < 1 || nc < 1 || t.cells.size() != static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc) ||
        open_right_.size() != t.cells.size())
        return;
    struct rect {
        int r0, c0, r1, c1;
    };
    const std::size_t n = t.cells.size();
    std::vector<int> head(n);
    std::iota(head.begin(), head.end(), 0);
    std::vector<rect> box(n);
    for (int c = 0; c < static_cast<int>(n); ++c) box[static_cast<std::size_t>(c)] = {c / nc, c % nc, c / nc, c % nc};
    auto at = [nc](int r, int c) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(nc) + static_cast<std::size_t>(c); };

    // Joins the groups of cell a and of its right (across) or lower
    // neighbour b when they make a rectangle and every pair of cells along
    // their common side is open.
    auto join = [&](std::size_t a, std::size_t b, bool across) {
        const int ha = head[a], hb = head[b];
        if (ha == hb) return false;
        const rect A = box[static_cast<std::size_t>(ha)], B = box[static_cast<std::size_t>(hb)];
        if (across) {
            if (A.r0 != B.r0 || A.r1 != B.r1 || A.c1 + 1 != B.c0) return false;
            for (int r = A.r0; r <= A.r1; ++r)
                if (!open_right_[at(r, A.c1)]) return false;
        } else {
            if (A.c0 != B.c0 || A.c1 != B.c1 || A.r1 + 1 != B.r0) return false;
            for (int c = A.c0; c <= A.c1; ++c)
                if (!open_down_[at(A.r1, c)]) return false;
        }
        // A lies left of or above B, so A's head stays the top-left one.
        for (int r = B.r0; r <= B.r1; ++r)
            for (int c = B.c0; c <= B.c1; ++c) head[at(r, c)] = ha;
        box[static_cast<std::size_t>(ha)] = {A.r0, A.c0, B.r1, B.c1};
        return true;
    };
    for (int round = 0; round < join_rounds; ++round) {
        bool joined = false;
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c + 1 < nc; ++c)
                if (open_right_[at(r, c)]) joined |= join(at(r, c), at(r, c + 1), true);
        for (int r = 0; r + 1 < nr; ++r)
            for (int c = 0; c < nc; ++c)
                if (open_down_[at(r, c)]) joined |= join(at(r, c), at(r + 1, c), false);
        if (!joined) break;
    }
    for (std::size_t c = 0; c < n; ++c) {
        pdf_uline_processor::cell_item &cell = t.cells[c];
        if (head[c] == static_cast<int>(c)) {
            const rect &b = box[c];
            cell.rowSpan = b.r1 - b.r0 + 1;
            cell.colSpan = b.c1 - b.c0 + 1;
            cell.owner = -1;
        } else {
            cell.rowSpan = cell.colSpan = 0;
            cell.owner = head[c];
        }
    }
}
