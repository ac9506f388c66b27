#include "pdf_raster_geometry.h"

#include <GfxState.h>
#include <SplashClip.h>
#include <SplashPath.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pdf_raster_geometry {

namespace {

// The stroke-adjust hints live in protected members of SplashPath.
struct hint_access : SplashPath {
    static SplashPathHint *SplashPath::*hint_list() { return &hint_access::hints; }
    static int SplashPath::*hint_count() { return &hint_access::hintsLength; }
};

point transform(const double *m, double x, double y) {
    return {x * m[0] + y * m[2] + m[4], x * m[1] + y * m[3] + m[5]};
}

struct bounds {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void add(point p) {
        if (!any) {
            x0 = x1 = p.x, y0 = y1 = p.y, any = true;
            return;
        }
        x0 = std::fmin(x0, p.x), x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y), y1 = std::fmax(y1, p.y);
    }
};

// Midpoint subdivision until both control points lie within flatness of the
// chord's middle, at most 10 levels deep (1024 pieces).
void flatten(point p0, point p1, point p2, point p3, double flat2, int depth, bounds &b) {
    const double mx = (p0.x + p3.x) * 0.5, my = (p0.y + p3.y) * 0.5;
    const double d1 = (p1.x - mx) * (p1.x - mx) + (p1.y - my) * (p1.y - my);
    const double d2 = (p2.x - mx) * (p2.x - mx) + (p2.y - my) * (p2.y - my);
    if (depth == 10 || (d1 <= flat2 && d2 <= flat2)) {
        b.add(p3);
        return;
    }
    const point l1{(p0.x + p1.x) * 0.5, (p0.y + p1.y) * 0.5};
    const point h{(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5};
    const point r2{(p2.x + p3.x) * 0.5, (p2.y + p3.y) * 0.5};
    const point l2{(l1.x + h.x) * 0.5, (l1.y + h.y) * 0.5};
    const point r1{(h.x + r2.x) * 0.5, (h.y + r2.y) * 0.5};
    const point mid{(l2.x + r1.x) * 0.5, (l2.y + r1.y) * 0.5};
    flatten(p0, l1, l2, mid, flat2, depth + 1, b);
    flatten(mid, r1, r2, p3, flat2, depth + 1, b);
}

struct snap {
    bool vertical;
    double lo_a, lo_b, mid_a, mid_b, hi_a, hi_b;   // windows around the edges
    double lo, mid, hi;                            // where they snap to
    int first, last;
};

// Stroke adjustment: both edges of a hinted stroke go to whole pixels.
bool make_snaps(SplashPath &path, const std::vector<point> &pts, std::vector<snap> &snaps) {
    const SplashPathHint *hints = path.*hint_access::hint_list();
    const int count = path.*hint_access::hint_count();
    if (!hints) return true;
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < count; ++i) {
        const SplashPathHint &h = hints[i];
        if (h.ctrl0 < 0 || h.ctrl1 < 0 || h.ctrl0 + 1 >= n || h.ctrl1 + 1 >= n) return false;
        const point a = pts[h.ctrl0], b = pts[h.ctrl0 + 1], c = pts[h.ctrl1], d = pts[h.ctrl1 + 1];
        snap s;
        double e0, e1;
        if (a.x == b.x && c.x == d.x) {
            s.vertical = true, e0 = a.x, e1 = c.x;
        } else if (a.y == b.y && c.y == d.y) {
            s.vertical = false, e0 = a.y, e1 = c.y;
        } else {
            return false;
        }
        if (e0 > e1) std::swap(e0, e1);
        s.lo_a = e0 - 0.01, s.lo_b = e0 + 0.01;
        s.mid_a = 0.5 * (e0 + e1) - 0.01, s.mid_b = 0.5 * (e0 + e1) + 0.01;
        s.hi_a = e1 - 0.01, s.hi_b = e1 + 0.01;
        double r0 = std::floor(e0 + 0.5), r1 = std::floor(e1 + 0.5);
        if (r0 == r1) r1 += 1;
        s.lo = r0, s.hi = r1 - 0.01, s.mid = 0.5 * (s.lo + s.hi);
        s.first = h.firstPt, s.last = h.lastPt;
        snaps.push_back(s);
    }
    return true;
}

void apply(const snap &s, point &p) {
    double &v = s.vertical ? p.x : p.y;
    if (v > s.lo_a && v < s.lo_b)
        v = s.lo;
    else if (v > s.mid_a && v < s.mid_b)
        v = s.mid;
    else if (v > s.hi_a && v < s.hi_b)
        v = s.hi;
}

bool fits(double v) { return std::isfinite(v) && std::fabs(v) < 1e9; }

}  // namespace

void to_splash_path(const GfxPath &in, bool drop_empty_subpaths, SplashPath &out) {
    for (int i = 0; i < in.getNumSubpaths(); ++i) {
        const GfxSubpath *sub = in.getSubpath(i);
        const int n = sub->getNumPoints();
        if (n <= 0 || (drop_empty_subpaths && n <= 1)) continue;
        out.moveTo(sub->getX(0), sub->getY(0));
        int j = 1;
        while (j < n) {
            if (sub->getCurve(j) && j + 2 < n) {
                out.curveTo(sub->getX(j), sub->getY(j), sub->getX(j + 1), sub->getY(j + 1), sub->getX(j + 2), sub->getY(j + 2));
                j += 3;
            } else {
                out.lineTo(sub->getX(j), sub->getY(j));
                ++j;
            }
        }
        if (sub->isClosed()) out.close();
    }
}

pixel_box device_box(SplashPath &path, const double *m, double flatness, bool stroke_hints, bool antialias) {
    const int n = path.getLength();
    std::vector<point> pts(static_cast<std::size_t>(n));
    std::vector<unsigned char> flags(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double x, y;
        path.getPoint(i, &x, &y, &flags[i]);
        pts[i] = transform(m, x, y);
    }
    if (stroke_hints) {
        std::vector<snap> snaps;
        if (make_snaps(path, pts, snaps))
            for (const snap &s : snaps)
                for (int j = std::max(s.first, 0); j <= s.last && j < n; ++j) apply(s, pts[j]);
    }
    const double flat2 = flatness * flatness;
    bounds b;
    point current{0, 0};
    int i = 0;
    while (i < n) {
        if (flags[i] & splashPathFirst) {
            current = pts[i];
            ++i;
            continue;
        }
        // A segment starts here: its points count, a lone move point does not.
        b.add(current);
        if ((flags[i] & splashPathCurve) && i + 2 < n) {
            flatten(current, pts[i], pts[i + 1], pts[i + 2], flat2, 0, b);
            current = pts[i + 2];
            i += 3;
        } else {
            b.add(pts[i]);
            current = pts[i];
            ++i;
        }
    }
    pixel_box box;
    if (!b.any) return box;
    const double scale = antialias ? 4.0 : 1.0;
    const double v[4] = {b.x0 * scale, b.y0 * scale, b.x1 * scale, b.y1 * scale};
    for (double e : v)
        if (!fits(e)) return box;
    int iv[4];
    for (int k = 0; k < 4; ++k) {
        iv[k] = static_cast<int>(std::floor(v[k]));
        // The sub-pixel bounds go back to pixels by C division, as the
        // scan converter does.
        if (antialias) iv[k] /= 4;
    }
    box.valid = true;
    box.xMin = iv[0], box.yMin = iv[1], box.xMax = iv[2], box.yMax = iv[3];
    return box;
}

clip_result test_rect(SplashClip &clip, int x0, int y0, int x1, int y1) {
    const double rx0 = x0, ry0 = y0, rx1 = static_cast<double>(x1) + 1, ry1 = static_cast<double>(y1) + 1;
    if (rx1 <= clip.getXMin() || rx0 >= clip.getXMax() || ry1 <= clip.getYMin() || ry0 >= clip.getYMax())
        return clip_result::outside;
    if (rx0 >= clip.getXMin() && rx1 <= clip.getXMax() && ry0 >= clip.getYMin() && ry1 <= clip.getYMax() && clip.getNumPaths() == 0)
        return clip_result::inside;
    return clip_result::partial;
}

namespace {

// The range of t in [0, 1] where v0 + t (v1 - v0) lies within [lo, hi],
// widened by a little more than rounding can move it; false when none.
bool axis_range(double v0, double v1, double lo, double hi, double &t0, double &t1) {
    const double margin = 1e-6 + 1e-9 * std::fmax(std::fabs(v0), std::fabs(v1));
    lo -= margin, hi += margin;
    if (v0 == v1) {
        t0 = 0, t1 = 1;
        return v0 >= lo && v0 <= hi;
    }
    double a = (lo - v0) / (v1 - v0), b = (hi - v0) / (v1 - v0);
    if (a > b) std::swap(a, b);
    t0 = std::fmax(a, 0.0), t1 = std::fmin(b, 1.0);
    return t0 <= t1;
}

// A dash array and phase laid along a subpath as the rasteriser lays them.
// Entries are numbered on through the array's repeats, entry 0 being the
// array's first at the start of a period, and entry k is drawn when k is
// even: an array of odd length swaps on and off each time round. The phase
// is reduced modulo the array's sum (not modulo twice that, the period of
// an odd array), so under [3] 4 a subpath opens with a dash of 2. A subpath
// starts in the entry the reduced phase lies in, past those that end
// there; at a whole number of periods it starts on the first entry, even
// one of no length. Along the subpath, entries of no length are crossed
// where they lie, those drawn as dots. Distances are along the subpath
// from its start, in the path's units.
class dash_layout {
public:
    enum class kind {
        solid,     // no array: the path is stroked as it stands
        nothing,   // nothing is drawn: the entries sum to 0, or an entry
                   // or the phase is not finite, or the reduced phase comes
                   // out at the sum itself
        dashes,
    };

    dash_layout(const std::vector<double> &dash, double phase) {
        if (dash.empty()) return;
        kind_ = kind::nothing;
        double total = 0;
        entries_.reserve(dash.size());
        sums_.reserve(dash.size() + 1);
        for (double e : dash) {
            if (!std::isfinite(e)) return;
            sums_.push_back(total);
            entries_.push_back(e > 0 ? e : 0.0);
            total += entries_.back();
        }
        sums_.push_back(total);
        if (!(total > 0) || !std::isfinite(total) || !std::isfinite(phase)) return;
        // The rasteriser counts the whole periods in an int and places a
        // phase beyond that count nowhere in particular: it is placed
        // exactly here.
        const double periods = std::floor(phase / total);
        if (periods >= -2147483648.0 && periods < 2147483648.0) {
            offset_ = phase - periods * total;
        } else {
            offset_ = std::fmod(phase, total);
            if (offset_ < 0) offset_ += total;
        }
        if (offset_ >= total) return;
        if (offset_ > 0)
            while (sums_[static_cast<std::size_t>(first_) + 1] <= offset_) ++first_;
        total_ = total;
        kind_ = kind::dashes;
    }

    kind what() const { return kind_; }
    long long first() const { return first_; }
    bool drawn(long long k) const { return k % 2 == 0; }
    // A drawn entry of no length is a dot.
    bool dot(long long k) const { return k == first_ ? offset_ == 0 && entries_[0] == 0 : entry(k) == 0; }
    // Where entry k (from first() on) begins and ends.
    double begin(long long k) const { return k == first_ ? 0.0 : boundary(k); }
    double end(long long k) const { return boundary(k + 1); }

    // Whether entries up to distance s can be numbered exactly.
    bool countable(double s) const {
        return s / total_ * static_cast<double>(entries_.size()) < max_entry_number;
    }
    // The first entry from first() on that begins at or after s.
    long long beginning_from(double s) const {
        if (!(s > 0)) return first_;
        const double u = s + offset_;
        const double periods = std::floor(u / total_);
        const std::size_t n = entries_.size();
        const auto at = std::lower_bound(sums_.begin(), sums_.begin() + static_cast<std::ptrdiff_t>(n), u - periods * total_);
        long long k = static_cast<long long>(periods) * static_cast<long long>(n) + (at - sums_.begin());
        // Rounding can leave the estimate an entry or so out either way.
        k = std::max(k, first_ + 1);
        while (k > first_ + 1 && boundary(k - 1) >= s) --k;
        while (boundary(k) < s) ++k;
        return k;
    }
    // The first entry from first() on that ends at or after s.
    long long reaching(double s) const { return s > 0 ? beginning_from(s) - 1 : first_; }

private:
    static constexpr double max_entry_number = 1e15;   // entries; well inside a double's whole numbers

    double entry(long long k) const { return entries_[static_cast<std::size_t>(k) % entries_.size()]; }
    // Where entry k begins, before the subpath's start for those before first().
    double boundary(long long k) const {
        const long long n = static_cast<long long>(entries_.size());
        return static_cast<double>(k / n) * total_ + sums_[static_cast<std::size_t>(k % n)] - offset_;
    }

    kind kind_ = kind::solid;
    std::vector<double> entries_;   // negative ones as 0
    std::vector<double> sums_;      // sums_[j]: of the entries before j; the last is the total
    double total_ = 0;
    double offset_ = 0;             // the reduced phase
    long long first_ = 0;
};

double distance(point a, point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The point s along a segment a-b of length len (> 0); b itself from len on.
point along_segment(point a, point b, double len, double s) {
    if (s >= len) return b;
    const double t = s / len;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// A dashed hairline's pattern is walked no further than this many entries
// from the segment's start.
constexpr long long max_hairline_entries = 100000;

}  // namespace

stretch clip_stretch(point a, point b, const double *m, SplashClip &clip) {
    const double inf = std::numeric_limits<double>::infinity();
    const point p = transform(m, a.x, a.y), q = transform(m, b.x, b.y);
    const double len = distance(a, b);
    if (!fits(p.x) || !fits(p.y) || !fits(q.x) || !fits(q.y) || !std::isfinite(len) || len == 0) return {-inf, inf};
    // A pixel box meets the clip's bounds when it reaches from column
    // floor(xMin) to short of column ceil(xMax), and likewise in y.
    double tx0, tx1, ty0, ty1;
    if (!axis_range(p.x, q.x, std::floor(clip.getXMin()), std::ceil(clip.getXMax()), tx0, tx1) ||
        !axis_range(p.y, q.y, std::floor(clip.getYMin()), std::ceil(clip.getYMax()), ty0, ty1))
        return {inf, -inf};
    // A piece must reach into both ranges, though not always at one point.
    return {std::fmax(tx0, ty0) * len, std::fmin(tx1, ty1) * len};
}

bool dash_segment(point a, point b, const std::vector<double> &dash, double phase, stretch along,
                  const std::function<bool(point, point)> &visit) {
    const dash_layout layout(dash, phase);
    if (layout.what() == dash_layout::kind::nothing) return false;
    // A path that is one point is stroked as it stands whenever the
    // pattern draws at all.
    if (layout.what() == dash_layout::kind::solid || (a.x == b.x && a.y == b.y)) return visit(a, b);
    const double len = distance(a, b);
    if (!std::isfinite(len) || !(along.from <= along.to) || along.to < 0 || along.from > len) return false;
    const double from = std::fmax(along.from, 0.0);
    if (!layout.countable(from)) return false;
    const long long last = layout.first() + max_hairline_entries;
    for (long long k = layout.reaching(from); k < last; ++k) {
        const double start = layout.begin(k);
        if (!(start < len) || start > along.to) return false;
        if (!layout.drawn(k)) continue;
        const point p = along_segment(a, b, len, start);
        if (visit(p, layout.dot(k) ? p : along_segment(a, b, len, layout.end(k)))) return true;
    }
    return false;
}

namespace {

// One straight piece of a subpath, of some length.
struct leg {
    point a, b;
    double at, len;   // where it starts along the subpath, and its length
    double end() const { return at + len; }
    point at_distance(double s) const { return s >= end() ? b : along_segment(a, b, len, s - at); }
};

void add_line(point from, point to, SplashPath &out) {
    out.moveTo(from.x, from.y);
    out.lineTo(to.x, to.y);
}

// Of the drawn entries first..last that begin on `l` and end on it too,
// the first and the last that are dots (or that are not): on a straight
// piece those between are translates of them. Which entries are dots
// repeats every two arrays.
void add_extremes(const dash_layout &layout, const leg &l, long long first, long long last, bool dots, long long period, SplashPath &out) {
    const auto wanted = [&](long long k) { return layout.drawn(k) && layout.dot(k) == dots; };
    long long lo = first;
    while (lo <= last && lo <= first + period && !wanted(lo)) ++lo;
    if (lo > last || !wanted(lo)) return;
    long long hi = last;
    while (hi > lo && hi > last - period && !wanted(hi)) --hi;
    if (!wanted(hi)) hi = lo;
    const auto add = [&](long long k) {
        const point p = l.at_distance(layout.begin(k));
        add_line(p, dots ? p : l.at_distance(layout.end(k)), out);
    };
    add(lo);
    if (hi != lo) add(hi);
}

}  // namespace

bool bounding_dashes(SplashPath &path, const std::vector<double> &dash, double phase, bool round_caps, SplashPath &out) {
    const int n = path.getLength();
    std::vector<point> pts(static_cast<std::size_t>(n));
    std::vector<unsigned char> flags(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        path.getPoint(i, &pts[i].x, &pts[i].y, &flags[i]);
        if ((flags[i] & splashPathCurve) || !std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
    }
    const dash_layout layout(dash, phase);
    if (layout.what() == dash_layout::kind::solid) return false;
    if (layout.what() == dash_layout::kind::nothing) return true;
    // A path that is one point is stroked as it stands.
    if (n > 0 && std::all_of(pts.begin(), pts.end(), [&](point p) { return p.x == pts[0].x && p.y == pts[0].y; })) {
        add_line(pts[0], pts[0], out);
        return true;
    }
    const long long period = 2 * static_cast<long long>(dash.size());
    std::vector<leg> legs;
    for (int i = 0; i < n;) {
        // Each subpath starts the pattern afresh; pieces of no length are
        // passed over.
        int j = i;
        while (j < n - 1 && !(flags[j] & splashPathLast)) ++j;
        legs.clear();
        double along = 0;
        for (int k = i; k < j; ++k) {
            const double len = distance(pts[k], pts[k + 1]);
            if (!(len > 0)) continue;
            legs.push_back({pts[k], pts[k + 1], along, len});
            along += len;
        }
        i = j + 1;
        if (legs.empty()) continue;
        if (!std::isfinite(along) || !layout.countable(along)) return false;
        for (std::size_t m = 0; m < legs.size(); ++m) {
            const leg &l = legs[m];
            const long long first = layout.beginning_from(l.at), last = layout.beginning_from(l.end()) - 1;
            if (last < first) continue;
            // Only the last entry to begin here can run on past a corner.
            const bool across = m + 1 < legs.size() && layout.drawn(last) && !layout.dot(last) && layout.end(last) > l.end();
            add_extremes(layout, l, first, across ? last - 1 : last, false, period, out);
            if (round_caps) add_extremes(layout, l, first, across ? last - 1 : last, true, period, out);
            if (!across) continue;
            // It keeps its corners, whose joins the others do not have.
            const point p = l.at_distance(layout.begin(last));
            out.moveTo(p.x, p.y);
            const double e = layout.end(last);
            std::size_t q = m;
            for (; q + 1 < legs.size() && e > legs[q].end(); ++q) out.lineTo(legs[q].b.x, legs[q].b.y);
            const point end = legs[q].at_distance(e);
            out.lineTo(end.x, end.y);
        }
    }
    return true;
}

}  // namespace pdf_raster_geometry
