#include "pdf_raster_device.h"

#include "pdf_image_data.h"
#include "pdf_raster_geometry.h"
#include "pdf_ulin.h"
#include "tk_trace.h"

#include <Gfx.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <Splash.h>
#include <SplashClip.h>
#include <SplashPath.h>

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

bool finite_ctm(GfxState &state) {
    const double *m = state.getCTM();
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(m[i])) return false;
    return true;
}

// The unit square an image mask painted with a pattern is grouped in.
const double unit_square[4] = {0, 0, 1, 1};

// The library cuts a dashed stroke into every one of its dashes, in user
// space and before any clipping, when it makes a stroke's outline: a long
// path under a fine pattern takes it minutes and gigabytes, or never ends.
// Past this many pieces the outline is made solid (its bounds move by less
// than one pattern period).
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

// Takes the dash pattern off the rasteriser for one stroke outline.
struct solid_stroke {
    solid_stroke(pdf_raster_device &d, GfxState *s) : device(d), state(s) {
        if (Splash *splash = device.getSplash()) splash->setLineDash(std::vector<SplashCoord>(), 0);
    }
    ~solid_stroke() { device.updateLineDash(state); }
    pdf_raster_device &device;
    GfxState *state;
};

}  // namespace

pdf_raster_device::pdf_raster_device() : SplashOutputDev(splashModeMono1, 1, false, white, true) {
    // The one-bit raster never anti-aliases; whether thin boxes count is our
    // own flag.
    SplashOutputDev::setVectorAntialias(false);
}

pdf_raster_device::~pdf_raster_device() = default;

void pdf_raster_device::setVectorAntialias(bool on) { vector_antialias_ = on; }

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

void pdf_raster_device::report(GfxState *state, double x0, double x1, double y0, double y1, bool stroke_colour) {
    // The colour an RGB raster would have painted the rule in.
    GfxRGB rgb;
    if (stroke_colour)
        state->getStrokeRGB(&rgb);
    else
        state->getFillRGB(&rgb);
    double dx = 0, dy = 0;
    for (const group_frame &g : groups_) dx += g.dx, dy += g.dy;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.set_line(x0 + dx, x1 + dx, y0 + dy, y1 + dy, colToByte(rgb.r), colToByte(rgb.g), colToByte(rgb.b));
    store.capture_flag = false;
}

bool pdf_raster_device::report_thin_box(GfxState *state, bool stroke_outline) {
    Splash *splash = getSplash();
    if (!splash || !pdf_uline_processor::exists() || capture_suppressed()) return false;
    if (!vector_antialias_) return false;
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
    report(state, box.xMin, box.xMax, box.yMin, box.yMax, stroke_outline);
    return true;
}

bool pdf_raster_device::report_hairline(GfxState *state) {
    Splash *splash = getSplash();
    if (!splash || capture_suppressed()) return false;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    const GfxSubpath *sub = state->getPath()->getSubpath(0);
    const geo::point a{sub->getX(0), sub->getY(0)}, b{sub->getX(1), sub->getY(1)};
    double phase = 0;
    const std::vector<double> &dash = state->getLineDash(&phase);
    const double *m = splash->getMatrix();
    SplashClip &clip = *splash->getClip();
    for (const auto &piece : geo::dash_segment(a, b, dash, phase)) {
        const geo::point p = piece.first, q = piece.second;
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
            report(state, x0, x1, y0, y1, true);
            return true;
        }
        if (std::fabs((fx1 - fx0) / (fy1 - fy0)) > 1) continue;   // shallow: never a rule
        const int xl = std::min(x0, x1), xr = std::max(x0, x1);
        if (geo::test_rect(clip, xl, y0, xr, y1) == geo::clip_result::outside) continue;
        if (!store.capture_flag || store.mode_flag == 0 || xr - xl >= 5 || y1 - y0 <= 10) continue;
        report(state, xl, xr, y0, y1, true);
        return true;
    }
    return false;
}

void pdf_raster_device::stroke(GfxState *state) {
    tk_trace(1, "SplashOutputDev::stroke");
    if (state->getStrokeColorSpace()->isNonMarking()) return;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.capture_flag = false;
    const GfxPath *path = state->getPath();
    if (path->getNumSubpaths() == 1 && path->getSubpath(0)->getNumPoints() == 2) store.capture_flag = true;
    Splash *splash = getSplash();
    if (!splash) return;
    if (splash->getLineWidth() == 0) {
        if (store.capture_flag) report_hairline(state);
        return;
    }
    std::unique_ptr<solid_stroke> solid;
    if (too_many_dashes(*state)) solid = std::make_unique<solid_stroke>(*this, state);
    report_thin_box(state, true);
}

void pdf_raster_device::fill(GfxState *state) {
    tk_trace(1, "SplashOutputDev::fill");
    if (state->getFillColorSpace()->isNonMarking()) return;
    pdf_uline_processor &store = pdf_uline_processor::instance();
    store.capture_flag = state->getPath()->getNumSubpaths() == 1;
    report_thin_box(state, false);
}

void pdf_raster_device::eoFill(GfxState *state) {
    if (state->getFillColorSpace()->isNonMarking()) return;
    report_thin_box(state, false);
}

void pdf_raster_device::updateFont(GfxState *) {
    // Fonts are never loaded: no character is painted in this pass.
}

void pdf_raster_device::drawChar(GfxState *, double, double, double, double, double, double, CharCode, int, const Unicode *, int) {}

bool pdf_raster_device::tilingPatternFill(GfxState *, Gfx *gfx, Catalog *, GfxTilingPattern *tPat, const double *mat, int x0, int y0, int x1, int y1, double, double) {
    // A cell is drawn in its own coordinates: nothing in it is a rule, so no
    // tile is drawn. One cell still runs, capturing nothing, so that the
    // store's flag ends as the library's own tiles would leave it.
    if (x1 > x0 && y1 > y0) {
        depth_guard guard(tile_depth_);
        gfx->drawForm(tPat->getContentStream(), tPat->getResDict(), mat, tPat->getBBox());
    }
    return true;
}

// Shadings never reach fill(), so they give no rule: none is drawn.
bool pdf_raster_device::functionShadedFill(GfxState *, GfxFunctionShading *) { return true; }

bool pdf_raster_device::axialShadedFill(GfxState *, GfxAxialShading *, double, double) { return true; }

bool pdf_raster_device::radialShadedFill(GfxState *, GfxRadialShading *, double, double) { return true; }

bool pdf_raster_device::gouraudTriangleShadedFill(GfxState *, GfxGouraudTriangleShading *shading) {
    // The library's device leaves a shading without a function to the
    // interpreter, which cuts it into fills made with anti-aliasing off.
    return shading->isParameterized();
}

void pdf_raster_device::drawImageMask(GfxState *state, Object *, Stream *str, int width, int height, bool, bool, bool inlineImg) {
    if (!inlineImg || state->getFillColorSpace()->isNonMarking() || !finite_ctm(*state)) return;
    pdf_skip_image_rows(*str, width, height, 1, 1);
}

void pdf_raster_device::setSoftMaskFromImageMask(GfxState *state, Object *, Stream *str, int width, int height, bool, bool inlineImg, double *baseMatrix) {
    // The pattern that paints the mask runs inside a group of the mask's
    // unit square, as the library draws it; the mask itself is not drawn.
    beginTransparencyGroup(state, unit_square, nullptr, false, false, false);
    baseMatrix[4] -= groups_.back().tx;
    baseMatrix[5] -= groups_.back().ty;
    if (inlineImg) pdf_skip_image_rows(*str, width, height, 1, 1);
}

void pdf_raster_device::unsetSoftMaskFromImageMask(GfxState *state, double *baseMatrix) {
    if (groups_.empty()) return;
    const int tx = groups_.back().tx, ty = groups_.back().ty;
    endTransparencyGroup(state);
    baseMatrix[4] += tx;
    baseMatrix[5] += ty;
    paintTransparencyGroup(state, unit_square);
}

void pdf_raster_device::drawImage(GfxState *state, Object *, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool, const int *, bool inlineImg) {
    if (!inlineImg || !finite_ctm(*state)) return;
    pdf_skip_image_rows(*str, width, height, colorMap->getNumPixelComps(), colorMap->getBits());
}

// Never inline: their data are streams of their own.
void pdf_raster_device::drawMaskedImage(GfxState *, Object *, Stream *, int, int, GfxImageColorMap *, bool, Stream *, int, int, bool, bool) {}

void pdf_raster_device::drawSoftMaskedImage(GfxState *, Object *, Stream *, int, int, GfxImageColorMap *, bool, Stream *, int, int, GfxImageColorMap *, bool) {}

void pdf_raster_device::beginTransparencyGroup(GfxState *state, const double *bbox, GfxColorSpace *blendingColorSpace, bool isolated, bool knockout, bool forSoftMask) {
    const double e = state->getCTM()[4], f = state->getCTM()[5];
    SplashOutputDev::beginTransparencyGroup(state, bbox, blendingColorSpace, isolated, knockout, forSoftMask);
    // The group draws into its own bitmap, shifted by the change of the CTM.
    const double dx = e - state->getCTM()[4], dy = f - state->getCTM()[5];
    groups_.push_back({forSoftMask, dx, dy, static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))});
}

void pdf_raster_device::endTransparencyGroup(GfxState *state) {
    SplashOutputDev::endTransparencyGroup(state);
    if (!groups_.empty()) groups_.pop_back();
}
