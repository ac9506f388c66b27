#include "pdf_raster_geometry.h"

#include <GfxState.h>
#include <SplashClip.h>
#include <SplashMath.h>
#include <SplashPath.h>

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

}  // namespace

stretch clip_stretch(point a, point b, const double *m, SplashClip &clip) {
    const double inf = std::numeric_limits<double>::infinity();
    const point p = transform(m, a.x, a.y), q = transform(m, b.x, b.y);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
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
    std::vector<double> d;
    double total = 0;
    for (double e : dash) {
        const double v = (std::isfinite(e) && e > 0) ? e : 0.0;
        d.push_back(v);
        total += v;
    }
    if (d.empty()) return visit(a, b);
    if (!(total > 0) || !std::isfinite(total) || !std::isfinite(phase)) return false;
    // Where in the pattern the segment starts; an odd-length array repeats
    // with on and off swapped, so the period is twice the sum.
    phase -= std::floor(phase / (2 * total)) * (2 * total);
    std::size_t idx = 0;
    bool on = true;
    while (phase >= d[idx] && phase > 0) {
        phase -= d[idx];
        on = !on;
        idx = (idx + 1) % d.size();
    }
    double left = d[idx] - phase;   // of the current dash entry
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!std::isfinite(len)) return false;
    double at = 0;
    // A dash array of tiny entries on a long segment would make millions of
    // pieces; nothing past the first few thousand can matter for a rule.
    constexpr std::size_t entries = 100000;
    std::size_t guard = 0;
    // Entries wholly before the stretch only move the walk on.
    for (; guard < entries && at + left < along.from && left < len - at; ++guard) {
        at += left;
        on = !on;
        if (++idx == d.size()) idx = 0;
        left = d[idx];
    }
    for (; guard < entries; ++guard) {
        if (at > along.to) return false;
        const double step = std::fmin(left, len - at);
        if (on && at + step >= along.from) {
            const double t0 = len > 0 ? at / len : 0, t1 = len > 0 ? (at + step) / len : 0;
            if (visit({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)}, {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)})) return true;
        }
        at += step;
        if (at >= len) break;
        on = !on;
        if (++idx == d.size()) idx = 0;
        left = d[idx];
    }
    return false;
}

namespace {

// Keeps, of the dashes handed over in order, those bounding the outline:
// every dash running across a corner (it has a join where the others have
// caps), and on each segment the first and the last of the others. A dash
// of no length is outlined only with round caps, as a dot that the
// rasteriser does not snap to whole pixels as it snaps the others, so dots
// are kept apart, the first and the last on each segment; without round
// caps such a dash draws nothing.
class dash_keeper {
public:
    dash_keeper(SplashPath &out, bool round_caps) : out_(out), dots_drawn_(round_caps) {}

    void start(point p, int segment) {
        current_.from = current_.to = p;
        current_.corners.clear();
        current_.segment = last_segment_ = segment;
        open_ = true;
    }
    void extend(point p, int segment) {
        if (segment != current_.segment) current_.corners.push_back(current_.to);
        current_.to = p;
        last_segment_ = segment;
    }
    // The dash begun by start() has ended.
    void finish() {
        if (!open_) return;
        open_ = false;
        cut_ = true;
        if (!current_.corners.empty() || last_segment_ != current_.segment) {
            emit(current_, out_);   // across a corner
            return;
        }
        const bool dot = current_.from.x == current_.to.x && current_.from.y == current_.to.y;
        if (dot && !dots_drawn_) return;
        (dot ? dots_ : strokes_).take(current_, out_);
    }
    // Every dash has been handed over; false when none was cut.
    bool close() {
        finish();
        strokes_.flush(out_);
        dots_.flush(out_);
        return cut_;
    }

private:
    struct dash {
        point from{0, 0}, to{0, 0};
        std::vector<point> corners;   // the path's points it runs through
        int segment = 0;              // where it starts
    };
    // The dashes of one kind on single segments: the last one is held back
    // until the next shows whether it was the last on its segment.
    struct run {
        point from{0, 0}, to{0, 0};
        int segment = 0;
        bool held = false, kept = false;   // kept: the first on its segment

        void take(const dash &d, SplashPath &out) {
            if (held && (kept || segment < d.segment)) line(from, to, out);
            kept = !held || segment < d.segment;
            from = d.from, to = d.to, segment = d.segment, held = true;
        }
        void flush(SplashPath &out) {
            if (held) line(from, to, out);
        }
    };
    static void line(point from, point to, SplashPath &out) {
        out.moveTo(from.x, from.y);
        out.lineTo(to.x, to.y);
    }
    static void emit(const dash &d, SplashPath &out) {
        out.moveTo(d.from.x, d.from.y);
        for (const point &p : d.corners) out.lineTo(p.x, p.y);
        out.lineTo(d.to.x, d.to.y);
    }

    SplashPath &out_;
    dash current_;
    int last_segment_ = 0;
    bool open_ = false;
    run strokes_, dots_;
    bool cut_ = false;
    bool dots_drawn_;
};

}  // namespace

bool bounding_dashes(SplashPath &path, const std::vector<double> &dash, double phase, bool round_caps, SplashPath &out) {
    const int n = path.getLength();
    std::vector<point> pts(static_cast<std::size_t>(n));
    std::vector<unsigned char> flags(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        path.getPoint(i, &pts[i].x, &pts[i].y, &flags[i]);
        if ((flags[i] & splashPathCurve) || !std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
    }
    double total = 0;
    for (double e : dash) {
        if (!std::isfinite(e)) return false;
        total += e;
    }
    if (dash.empty() || !(total > 0) || !std::isfinite(total) || !std::isfinite(phase)) return false;
    // The pattern's starting point, as the rasteriser works it out.
    if (!(std::fabs(std::floor(phase / total)) < 2147483647.0)) return false;
    double start_phase = phase - static_cast<double>(splashFloor(phase / total)) * total;
    bool start_on = true;
    std::size_t start_idx = 0;
    if (start_phase > 0) {
        while (start_idx < dash.size() && start_phase >= dash[start_idx]) {
            start_on = !start_on;
            start_phase -= dash[start_idx];
            ++start_idx;
        }
        if (start_idx == dash.size()) return false;
    }
    dash_keeper keep(out, round_caps);
    int i = 0;
    while (i < n) {
        int j = i;
        while (j < n - 1 && !(flags[j] & splashPathLast)) ++j;
        // Each subpath starts the pattern afresh.
        bool on = start_on, fresh = true;
        std::size_t idx = start_idx;
        double dist = dash[idx] - start_phase;
        for (int k = i; k < j; ++k) {
            point p0 = pts[k];
            const point p1 = pts[k + 1];
            double seg = splashDist(p0.x, p0.y, p1.x, p1.y);
            while (seg > 0) {
                if (dist >= seg) {
                    if (on) {
                        if (fresh) keep.start(p0, k), fresh = false;
                        keep.extend(p1, k);
                    }
                    dist -= seg;
                    seg = 0;
                } else {
                    const point pa{p0.x + (dist / seg) * (p1.x - p0.x), p0.y + (dist / seg) * (p1.y - p0.y)};
                    if (on) {
                        if (fresh) keep.start(p0, k), fresh = false;
                        keep.extend(pa, k);
                    }
                    p0 = pa;
                    seg -= dist;
                    dist = 0;
                }
                if (dist <= 0) {
                    if (on) keep.finish();
                    on = !on;
                    if (++idx == dash.size()) idx = 0;
                    dist = dash[idx];
                    fresh = true;
                }
            }
        }
        keep.finish();
        i = j + 1;
    }
    return keep.close();
}

}  // namespace pdf_raster_geometry
