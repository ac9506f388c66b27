#include "pdf_raster_device.h"

#include "pdf_raster_geometry.h"
#include "pdf_ulin.h"
#include "tk_trace.h"

#include <GfxState.h>
#include <PDFDoc.h>
#include <Splash.h>
#include <SplashClip.h>
#include <SplashPath.h>
#include <SplashPattern.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace geo = pdf_raster_geometry;

namespace {

SplashColor white = {255, 255, 255, 0};

// Raises the depth for the lifetime of the guard, also when the library's
// call throws.
struct depth_guard {
    explicit depth_guard(int &d) : depth(d) { ++depth; }
    ~depth_guard() { --depth; }
    int &depth;
};

bool fits_int(double v) { return std::isfinite(v) && std::fabs(v) < 1e9; }

// The library cuts a dashed stroke into every one of its dashes, in user
// space and before any clipping: a long path under a fine pattern takes it
// minutes and gigabytes, or never ends. Past this many pieces the stroke is
// drawn solid (nothing reads the raster, and the outline's bounds move by
// less than one pattern period).
constexpr double max_dash_pieces = 100000;

bool too_many_dashes(GfxState &state) {
    double phase = 0;
    const std::vector<double> &dash = state.getLineDash(&phase);
    double total = 0;
    for (double e : dash) total += (std::isfinite(e) && e > 0) ? e : 0.0;
    if (!(total > 0)) return false;   // no pattern, or one that draws nothing
    double length = 0;   // curves by their control polygons, an upper bound
    const GfxPath *path = state.getPath();
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        const GfxSubpath *sub = path->getSubpath(i);
        for (int j = 1; j < sub->getNumPoints(); ++j)
            length += std::hypot(sub->getX(j) - sub->getX(j - 1), sub->getY(j) - sub->getY(j - 1));
    }
    const double pieces = length / total * static_cast<double>(dash.size());
    return !(pieces <= max_dash_pieces);
}

// Takes the dash pattern off the raster for one stroke.
struct solid_stroke {
    solid_stroke(pdf_raster_device &d, GfxState *s) : device(d), state(s) {
        if (Splash *splash = device.getSplash()) splash->setLineDash(std::vector<SplashCoord>(), 0);
    }
    ~solid_stroke() { device.updateLineDash(state); }
    pdf_raster_device &device;
    GfxState *state;
};

}  // namespace

pdf_raster_device::pdf_raster_device() : SplashOutputDev(splashModeRGB8, 1, false, white, true) {
    setVectorAntialias(true);
}

pdf_raster_device::~pdf_raster_device() = default;

void pdf_raster_device::render_page(PDFDoc &doc, int page, double dpi, int rotate) {
    // A page that failed half-way must not leave its groups behind.
    tile_depth_ = 0;
    groups_.clear();
    capped_w_ = capped_h_ = 0;
    double w = doc.getPageCropWidth(page), h = doc.getPageCropHeight(page);
    const int turned = ((doc.getPageRotate(page) + rotate) % 360 + 360) % 360;
    if (turned == 90 || turned == 270) std::swap(w, h);
    if (w <= max_page_side && h <= max_page_side) {
        doc.displayPage(this, page, dpi, dpi, rotate, false, true, false);
        return;
    }
    // The top left of the page, as far as the text layer reads; device
    // coordinates stay those of the whole page.
    const int sw = static_cast<int>(std::ceil(std::min(w, max_page_side) * dpi / 72.0));
    const int sh = static_cast<int>(std::ceil(std::min(h, max_page_side) * dpi / 72.0));
    if (w > max_page_side) capped_w_ = sw;
    if (h > max_page_side) capped_h_ = sh;
    doc.displayPageSlice(this, page, dpi, dpi, rotate, false, true, false, 0, 0, sw, sh);
    capped_w_ = capped_h_ = 0;
}

bool pdf_raster_device::capture_suppressed() const {
    if (tile_depth_ > 0) return true;
    for (const group_frame &g : groups_)
        if (g.soft_mask) return true;
    return false;
}

void pdf_raster_device::report(double x0, double x1, double y0, double y1, bool use_stroke_pattern) {
    Splash *splash = getSplash();
    SplashPattern *pattern = use_stroke_pattern ? splash->getStrokePattern() : splash->getFillPattern();
    SplashColor c = {0, 0, 0, 0};
    if (pattern) pattern->getColor(0, 0, c);
    double dx = 0, dy = 0;
    for (const group_frame &g : groups_) dx += g.dx, dy += g.dy;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.set_line(x0 + dx, x1 + dx, y0 + dy, y1 + dy, c[0], c[1], c[2]);
    store.capture_flag = false;
}

bool pdf_raster_device::report_thin_box(GfxState *state, bool stroke_outline, bool eo) {
    (void)eo;   // the winding rule does not change a path's bounds
    Splash *splash = getSplash();
    if (!splash || !pdf_uline_processor::exists() || capture_suppressed()) return false;
    if (!splash->getVectorAntialias()) return false;
    geo::pixel_box box;
    if (stroke_outline) {
        SplashPath path;
        geo::to_splash_path(*state->getPath(), false, path);
        // The library flattens with a fixed flatness; the page's own counts.
        const SplashCoord fixed = splash->getFlatness(), flatness = std::max(1, state->getFlatness());
        splash->setFlatness(flatness);
        std::unique_ptr<SplashPath> outline(splash->makeStrokePath(&path, splash->getLineWidth(), true));
        splash->setFlatness(fixed);
        if (!outline) return false;
        box = geo::device_box(*outline, splash->getMatrix(), flatness, true, true);
    } else {
        SplashPath path;
        geo::to_splash_path(*state->getPath(), true, path);
        // Fills get no stroke-adjust hints; flatness is the page's own.
        box = geo::device_box(path, splash->getMatrix(), std::max(1, state->getFlatness()), false, true);
    }
    if (!box.valid) return false;
    // Where the raster stops short of the page, a box running on past it
    // is judged by the part the raster holds, as the whole page would. The
    // raster's own clip ends just short of its last pixel.
    SplashClip &clip = *splash->getClip();
    int x1 = box.xMax, y1 = box.yMax;
    if (capped_w_ > 0 && clip.getXMax() > capped_w_ - 1 && box.xMin <= capped_w_ - 2 && x1 > capped_w_ - 2) x1 = capped_w_ - 2;
    if (capped_h_ > 0 && clip.getYMax() > capped_h_ - 1 && box.yMin <= capped_h_ - 2 && y1 > capped_h_ - 2) y1 = capped_h_ - 2;
    if (geo::test_rect(clip, box.xMin, box.yMin, x1, y1) != geo::clip_result::inside) return false;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    const int w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    const bool thin = store.mode_flag == 0 ? (store.capture_flag && h < 5) : ((w < 5 && h > 10) || (h < 5 && w > 10));
    if (!thin) return false;
    report(box.xMin, box.xMax, box.yMin, box.yMax, stroke_outline);
    return true;
}

bool pdf_raster_device::report_hairline(GfxState *state, bool &painted_rest) {
    painted_rest = false;
    Splash *splash = getSplash();
    if (!splash || capture_suppressed()) return false;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    const GfxSubpath *sub = state->getPath()->getSubpath(0);
    const geo::point a{sub->getX(0), sub->getY(0)}, b{sub->getX(1), sub->getY(1)};
    double phase = 0;
    const std::vector<double> &dash = state->getLineDash(&phase);
    const auto pieces = geo::dash_segment(a, b, dash, phase);
    const double *m = splash->getMatrix();
    SplashClip &clip = *splash->getClip();
    std::size_t hit = pieces.size();
    for (std::size_t i = 0; i < pieces.size() && hit == pieces.size(); ++i) {
        const geo::point p = pieces[i].first, q = pieces[i].second;
        double fx0 = p.x * m[0] + p.y * m[2] + m[4], fy0 = p.x * m[1] + p.y * m[3] + m[5];
        double fx1 = q.x * m[0] + q.y * m[2] + m[4], fy1 = q.x * m[1] + q.y * m[3] + m[5];
        if (!fits_int(fx0) || !fits_int(fy0) || !fits_int(fx1) || !fits_int(fy1)) continue;
        if (fy0 > fy1) std::swap(fx0, fx1), std::swap(fy0, fy1);
        int x0 = static_cast<int>(std::floor(fx0)), x1 = static_cast<int>(std::floor(fx1));
        const int y0 = static_cast<int>(std::floor(fy0)), y1 = static_cast<int>(std::floor(fy1));
        if (y0 == y1) {
            if (x0 > x1) std::swap(x0, x1);
            if (geo::test_rect(clip, x0, y0, x1, y0) == geo::clip_result::outside) continue;
            if (!store.capture_flag) continue;
            report(x0, x1, y0, y1, true);
            hit = i;
        } else if (std::fabs((fx1 - fx0) / (fy1 - fy0)) > 1) {
            continue;   // shallow: painted
        } else {
            const int xl = std::min(x0, x1), xr = std::max(x0, x1);
            if (geo::test_rect(clip, xl, y0, xr, y1) == geo::clip_result::outside) continue;
            if (!store.capture_flag || store.mode_flag == 0 || xr - xl >= 5 || y1 - y0 <= 10) continue;
            report(xl, xr, y0, y1, true);
            hit = i;
        }
    }
    if (hit == pieces.size()) return false;
    if (pieces.size() > 1) {
        // Paint the other dashes as solid pieces; the reported one stays blank.
        SplashPath rest;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i == hit) continue;
            rest.moveTo(pieces[i].first.x, pieces[i].first.y);
            rest.lineTo(pieces[i].second.x, pieces[i].second.y);
        }
        if (rest.getLength() > 0) {
            splash->setLineDash(std::vector<SplashCoord>(), 0);
            splash->stroke(&rest);
            updateLineDash(state);
        }
        painted_rest = true;
    }
    return true;
}

void pdf_raster_device::stroke(GfxState *state) {
    tk_trace(1, "SplashOutputDev::stroke");
    if (state->getStrokeColorSpace()->isNonMarking()) return;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.capture_flag = false;
    const GfxPath *path = state->getPath();
    if (path->getNumSubpaths() == 1 && path->getSubpath(0)->getNumPoints() == 2) store.capture_flag = true;
    std::unique_ptr<solid_stroke> solid;
    if (too_many_dashes(*state)) solid = std::make_unique<solid_stroke>(*this, state);
    Splash *splash = getSplash();
    if (splash && splash->getLineWidth() == 0) {
        bool painted = false;
        if (store.capture_flag && report_hairline(state, painted)) return;
    } else if (splash) {
        if (report_thin_box(state, true, false)) return;
    }
    SplashOutputDev::stroke(state);
}

void pdf_raster_device::fill(GfxState *state) {
    tk_trace(1, "SplashOutputDev::fill");
    if (state->getFillColorSpace()->isNonMarking()) return;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.capture_flag = state->getPath()->getNumSubpaths() == 1;
    if (report_thin_box(state, false, false)) return;
    SplashOutputDev::fill(state);
}

void pdf_raster_device::eoFill(GfxState *state) {
    if (state->getFillColorSpace()->isNonMarking()) return;
    if (report_thin_box(state, false, true)) return;
    SplashOutputDev::eoFill(state);
}

void pdf_raster_device::updateFont(GfxState *) {
    // Fonts are never loaded: no character is painted in this pass.
}

void pdf_raster_device::drawChar(GfxState *, double, double, double, double, double, double, CharCode, int, const Unicode *, int) {}

bool pdf_raster_device::tilingPatternFill(GfxState *state, Gfx *gfx, Catalog *catalog, GfxTilingPattern *tPat, const double *mat, int x0, int y0, int x1, int y1, double xStep, double yStep) {
    // A cell is drawn in its own coordinates into a tile bitmap.
    depth_guard guard(tile_depth_);
    return SplashOutputDev::tilingPatternFill(state, gfx, catalog, tPat, mat, x0, y0, x1, y1, xStep, yStep);
}

void pdf_raster_device::updatePatternOpacity(GfxState *state) {
    // The interpreter's own tile loop sits between this and clearPatternOpacity.
    ++tile_depth_;
    SplashOutputDev::updatePatternOpacity(state);
}

void pdf_raster_device::clearPatternOpacity(GfxState *state) {
    SplashOutputDev::clearPatternOpacity(state);
    if (tile_depth_ > 0) --tile_depth_;
}

void pdf_raster_device::beginTransparencyGroup(GfxState *state, const double *bbox, GfxColorSpace *blendingColorSpace, bool isolated, bool knockout, bool forSoftMask) {
    const double e = state->getCTM()[4], f = state->getCTM()[5];
    SplashOutputDev::beginTransparencyGroup(state, bbox, blendingColorSpace, isolated, knockout, forSoftMask);
    // The group draws into its own bitmap, shifted by the change of the CTM.
    groups_.push_back({forSoftMask, e - state->getCTM()[4], f - state->getCTM()[5]});
}

void pdf_raster_device::endTransparencyGroup(GfxState *state) {
    SplashOutputDev::endTransparencyGroup(state);
    if (!groups_.empty()) groups_.pop_back();
}
