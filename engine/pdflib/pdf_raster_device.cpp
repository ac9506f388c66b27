#include "pdf_raster_device.h"

#include "pdf_image_data.h"
#include "pdf_raster_geometry.h"
#include "pdf_ulin.h"
#include "tk_trace.h"

#include <Gfx.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <Splash.h>
#include <SplashBitmap.h>
#include <SplashClip.h>
#include <SplashPath.h>
#include <SplashState.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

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

bool too_many_dashes(const GfxPath &path, const std::vector<double> &dash) {
    double total = 0;
    for (double e : dash) total += (std::isfinite(e) && e > 0) ? e : 0.0;
    if (!(total > 0)) return false;   // no pattern, or one that draws nothing
    double length = 0;   // curves by their control polygons, an upper bound
    for (int i = 0; i < path.getNumSubpaths(); ++i) {
        const GfxSubpath *sub = path.getSubpath(i);
        for (int j = 1; j < sub->getNumPoints(); ++j)
            length += std::hypot(sub->getX(j) - sub->getX(j - 1), sub->getY(j) - sub->getY(j - 1));
    }
    const double pieces = length / total * static_cast<double>(dash.size());
    return !(pieces <= max_dash_pieces);
}

// Takes the dash pattern off the rasteriser for one stroke outline and puts
// back the one it held (its own copy of it).
struct solid_stroke {
    solid_stroke(Splash &s, std::vector<double> d, double p) : splash(s), dash(std::move(d)), phase(p) {
        splash.setLineDash(std::vector<SplashCoord>(), 0);
    }
    ~solid_stroke() { splash.setLineDash(std::vector<SplashCoord>(dash), phase); }
    Splash &splash;
    const std::vector<double> dash;
    const double phase;
};

// A device coordinate as a whole pixel, as the library converts it, kept
// within what an int holds.
int pixel(double v) {
    if (v > -2147483648.0 && v < 2147483647.0) return static_cast<int>(v);
    return v > 0 ? INT_MAX : INT_MIN;
}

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
    states_.assign(1, raster_state());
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
        // Of a dashed stroke only the dashes that bound its outline are
        // outlined; countless dashes are outlined solid. The pattern is
        // copied: nothing here points into the saved states while the
        // library works.
        const raster_state held = states_.back();
        SplashPath dashes;
        const bool countless = too_many_dashes(*state->getPath(), held.dash);
        const bool bounded = !held.dash.empty() && !countless &&
                             geo::bounding_dashes(path, held.dash, held.dash_phase, splash->getLineCap() == splashLineCapRound, dashes);
        if (bounded && dashes.getLength() == 0) return false;   // no dash draws anything
        std::unique_ptr<solid_stroke> solid;
        if (countless || bounded) solid = std::make_unique<solid_stroke>(*splash, held.dash, held.dash_phase);
        // The library flattens with a fixed flatness; the page's own counts.
        const SplashCoord fixed = splash->getFlatness(), flatness = std::max(1, state->getFlatness());
        splash->setFlatness(flatness);
        std::unique_ptr<SplashPath> outline(splash->makeStrokePath(bounded ? &dashes : &path, splash->getLineWidth(), true));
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
    // The first dash that is a rule is reported; dashes that cannot reach
    // the clip are never looked at.
    return geo::dash_segment(a, b, dash, phase, geo::clip_stretch(a, b, m, clip), [&](geo::point p, geo::point q) {
        double fx0 = p.x * m[0] + p.y * m[2] + m[4], fy0 = p.x * m[1] + p.y * m[3] + m[5];
        double fx1 = q.x * m[0] + q.y * m[2] + m[4], fy1 = q.x * m[1] + q.y * m[3] + m[5];
        if (!fits_int(fx0) || !fits_int(fy0) || !fits_int(fx1) || !fits_int(fy1)) return false;
        if (fy0 > fy1) std::swap(fx0, fx1), std::swap(fy0, fy1);
        int x0 = static_cast<int>(std::floor(fx0)), x1 = static_cast<int>(std::floor(fx1));
        const int y0 = static_cast<int>(std::floor(fy0)), y1 = static_cast<int>(std::floor(fy1));
        if (y0 == y1) {
            if (x0 > x1) std::swap(x0, x1);
            if (geo::test_rect(clip, x0, y0, x1, y0) == geo::clip_result::outside) return false;
            if (!store.capture_flag) return false;
            report(state, x0, x1, y0, y1, true);
            return true;
        }
        if (std::fabs((fx1 - fx0) / (fy1 - fy0)) > 1) return false;   // shallow: never a rule
        const int xl = std::min(x0, x1), xr = std::max(x0, x1);
        if (geo::test_rect(clip, xl, y0, xr, y1) == geo::clip_result::outside) return false;
        if (!store.capture_flag || store.mode_flag == 0 || xr - xl >= 5 || y1 - y0 <= 10) return false;
        report(state, xl, xr, y0, y1, true);
        return true;
    });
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

void pdf_raster_device::saveState(GfxState *state) {
    SplashOutputDev::saveState(state);
    raster_state saved = states_.back();
    states_.push_back(std::move(saved));
}

void pdf_raster_device::restoreState(GfxState *state) {
    // A group's rasteriser has nothing saved below its own state.
    const std::size_t base = groups_.empty() ? 0 : groups_.back().base;
    if (states_.size() <= base + 1) return;
    SplashOutputDev::restoreState(state);
    states_.pop_back();
}

void pdf_raster_device::updateLineDash(GfxState *state) {
    SplashOutputDev::updateLineDash(state);
    // The pattern as the rasteriser holds it.
    double phase = 0;
    const std::vector<double> &dash = state->getLineDash(&phase);
    raster_state &held = states_.back();
    held.dash.assign(dash.begin(), dash.end());
    held.dash_phase = phase;
    for (double &e : held.dash)
        if (e < 0) e = 0;
}

bool pdf_raster_device::checkTransparencyGroup(GfxState *state, bool knockout) {
    // The library also makes a group under a soft mask and inside a
    // knockout group that is not isolated, which it would find in bitmaps
    // this device never makes.
    if (SplashOutputDev::checkTransparencyGroup(state, knockout) || states_.back().soft_mask) return true;
    return !groups_.empty() && groups_.back().shape;
}

void pdf_raster_device::beginTransparencyGroup(GfxState *state, const double *bbox, GfxColorSpace *, bool isolated, bool knockout, bool forSoftMask) {
    // The group's box on the frame it is drawn on, in whole pixels, as the
    // library sizes a group's bitmap.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (int i = 0; i < 4; ++i) {
        double x, y;
        state->transform(bbox[i < 2 ? 0 : 2], bbox[i % 2 ? 3 : 1], &x, &y);
        if (i == 0) {
            xMin = xMax = x, yMin = yMax = y;
            continue;
        }
        if (x < xMin)
            xMin = x;
        else if (x > xMax)
            xMax = x;
        if (y < yMin)
            yMin = y;
        else if (y > yMax)
            yMax = y;
    }
    const long long fw = groups_.empty() ? getBitmap()->getWidth() : groups_.back().w;
    const long long fh = groups_.empty() ? getBitmap()->getHeight() : groups_.back().h;
    long long tx = pixel(std::floor(xMin)), ty = pixel(std::floor(yMin));
    tx = tx < 0 ? 0 : std::min(tx, fw - 1);
    ty = ty < 0 ? 0 : std::min(ty, fh - 1);
    long long w = pixel(std::ceil(xMax)) - tx + 1, h = pixel(std::ceil(yMax)) - ty + 1;
    w = std::max(1LL, std::min(w, fw - tx));
    h = std::max(1LL, std::min(h, fh - ty));

    // The group is drawn on the page's rasteriser in a state of its own,
    // set as the library sets up a group's rasteriser: clipped to the box,
    // line state afresh, the frame moved to the box's corner.
    Splash &splash = *getSplash();
    splash.saveState();
    states_.emplace_back();
    splash.setLineWidth(1);
    splash.setLineCap(splashLineCapButt);
    splash.setLineJoin(splashLineJoinMiter);
    splash.setMiterLimit(10);
    splash.setFlatness(1);
    splash.setLineDash(std::vector<SplashCoord>(), 0);
    splash.setStrokeAdjust(false);
    splash.clipResetToRect(0, 0, static_cast<double>(w) - 0.001, static_cast<double>(h) - 0.001);
    const double e = state->getCTM()[4], f = state->getCTM()[5];
    state->shiftCTMAndClip(static_cast<double>(-tx), static_cast<double>(-ty));
    updateCTM(state, 0, 0, 0, 0, 0, 0);
    groups_.push_back({forSoftMask, knockout && !isolated, e - state->getCTM()[4], f - state->getCTM()[5], static_cast<int>(tx), static_cast<int>(ty),
                       static_cast<int>(w), static_cast<int>(h), states_.size() - 1});
}

void pdf_raster_device::endTransparencyGroup(GfxState *state) {
    if (groups_.empty()) return;
    const group_frame g = groups_.back();
    groups_.pop_back();
    // The group's states go, with any it left saved.
    while (states_.size() > g.base) {
        getSplash()->restoreState();
        states_.pop_back();
    }
    state->shiftCTMAndClip(g.tx, g.ty);
    updateCTM(state, 0, 0, 0, 0, 0, 0);
}

// Nothing was drawn in the group, so nothing is painted or masked with it.
void pdf_raster_device::paintTransparencyGroup(GfxState *, const double *) {}

void pdf_raster_device::setSoftMask(GfxState *, const double *, bool, Function *, GfxColor *) { states_.back().soft_mask = true; }

void pdf_raster_device::clearSoftMask(GfxState *) { states_.back().soft_mask = false; }
