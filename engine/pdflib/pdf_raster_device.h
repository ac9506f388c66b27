// The raster device of the rule pass: a SplashOutputDev that hands single
// thin horizontal and vertical rules to the ruling-line store with their
// colour and paints nothing at all. Nothing reads its raster, which exists
// only for the rasteriser's state: its extent (one bit a pixel, white paper,
// top-down) gives the clip and bounds the boxes of transparency groups.
//
// Usage, per document:
//   pdf_uline_processor store(1);            // must live while pages render
//   pdf_raster_device raster;
//   raster.startDoc(&doc);
//   for each page p: raster.render_page(doc, p);   // rules now in the store
// Coordinates handed to the store are whole device pixels of the 150-dpi
// raster, y downward from the page's top left. A rule's colour is the RGB of
// the paint that draws it, as the library converts it for an RGB raster.
//
// stroke() and fill() need the store: without one they raise
// tk_mail_assertion ("tk_singl", 59). eoFill() and the thin-box test do
// nothing when no store lives.
//
// Rules are only caught in page coordinates: Type 3 glyph procedures are
// never run, nothing is caught while a tiling-pattern cell or a soft mask is
// drawn, and rules drawn inside transparency groups are reported where they
// lie on the page. Images, shadings and pattern cells, which can give no
// rule, are not drawn; an inline image's data is still read as the library's
// device reads it, so that the page's operators after it are the same.
//
// Transparency groups and soft masks get no bitmap of their own: a group is
// drawn on the page's own rasteriser, which takes for the group's duration
// the state the library's device gives a group's rasteriser (the group's
// box as clip, its frame's offset, line state afresh), so groups of any kind
// and depth cost only their operators. A dashed stroke's pattern is walked
// without making its dashes: only those that can decide its rule are looked
// at or outlined.
#pragma once

#include <SplashOutputDev.h>

#include <vector>

class PDFDoc;

class pdf_raster_device : public SplashOutputDev {
public:
    // The largest page side in which rules are looked for, in points;
    // render_page draws no more of a page than this, which keeps its memory
    // bounded on huge pages (their text beyond it is laid out as text).
    static constexpr double max_page_side = 1583.0;

    pdf_raster_device();
    ~pdf_raster_device() override;

    pdf_raster_device(const pdf_raster_device &) = delete;
    pdf_raster_device &operator=(const pdf_raster_device &) = delete;

    // Renders page (1-based) at dpi into this device: `rotate` degrees (a
    // multiple of 90) added to the page's own rotation, crop box, not
    // printing. A page larger than max_page_side points on a side (as
    // turned) is rendered only from its top left up to that size, so memory
    // stays bounded; rules that lie in that area, wholly or in part, come out
    // the same.
    void render_page(PDFDoc &doc, int page, double dpi = 150.0, int rotate = 0);

    bool interpretType3Chars() override { return false; }

    // Whether thin boxes can be rules: vector anti-aliasing as the
    // configuration asks for it, switched off by the interpreter around
    // shadings. The one-bit raster itself never anti-aliases.
    bool getVectorAntialias() override { return vector_antialias_; }
    void setVectorAntialias(bool on) override;

    void stroke(GfxState *state) override;
    void fill(GfxState *state) override;
    void eoFill(GfxState *state) override;
    void updateFont(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX, double originY, CharCode code, int nBytes, const Unicode *u, int uLen) override;

    bool tilingPatternFill(GfxState *state, Gfx *gfx, Catalog *catalog, GfxTilingPattern *tPat, const double *mat, int x0, int y0, int x1, int y1, double xStep, double yStep) override;
    bool functionShadedFill(GfxState *state, GfxFunctionShading *shading) override;
    bool axialShadedFill(GfxState *state, GfxAxialShading *shading, double tMin, double tMax) override;
    bool radialShadedFill(GfxState *state, GfxRadialShading *shading, double tMin, double tMax) override;
    bool gouraudTriangleShadedFill(GfxState *state, GfxGouraudTriangleShading *shading) override;

    void drawImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert, bool interpolate, bool inlineImg) override;
    void setSoftMaskFromImageMask(GfxState *state, Object *ref, Stream *str, int width, int height, bool invert, bool inlineImg, double *baseMatrix) override;
    void unsetSoftMaskFromImageMask(GfxState *state, double *baseMatrix) override;
    void drawImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool interpolate, const int *maskColors, bool inlineImg) override;
    void drawMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool interpolate, Stream *maskStr, int maskWidth, int maskHeight, bool maskInvert, bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState *state, Object *ref, Stream *str, int width, int height, GfxImageColorMap *colorMap, bool interpolate, Stream *maskStr, int maskWidth, int maskHeight, GfxImageColorMap *maskColorMap,
                             bool maskInterpolate) override;

    void saveState(GfxState *state) override;
    void restoreState(GfxState *state) override;
    void updateLineDash(GfxState *state) override;

    bool checkTransparencyGroup(GfxState *state, bool knockout) override;
    void beginTransparencyGroup(GfxState *state, const double *bbox, GfxColorSpace *blendingColorSpace, bool isolated, bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState *state) override;
    void paintTransparencyGroup(GfxState *state, const double *bbox) override;
    void setSoftMask(GfxState *state, const double *bbox, bool alpha, Function *transferFunc, GfxColor *backdropColor) override;
    void clearSoftMask(GfxState *state) override;

private:
    struct group_frame {
        bool soft_mask;
        bool shape;      // knockout and not isolated: groups inside it are groups
        double dx, dy;   // device offset of the group's frame on the page
        int tx, ty;      // the same in whole pixels, as the library shifts it
        int w, h;        // the group's extent in pixels
        std::size_t base;   // rasteriser states below the group's own
    };
    // What the rasteriser holds in one saved state that its getters do not
    // show.
    struct raster_state {
        bool soft_mask = false;
        std::vector<double> dash;
        double dash_phase = 0;
    };

    bool capture_suppressed() const;
    // Thin-box test shared by fill, eoFill and wide strokes; true when the
    // box was reported.
    bool report_thin_box(GfxState *state, bool stroke_outline);
    // Hairline of one armed two-point path; true when a segment was reported.
    bool report_hairline(GfxState *state);
    void report(GfxState *state, double x0, double x1, double y0, double y1, bool stroke_colour);

    bool vector_antialias_ = true;
    int tile_depth_ = 0;
    std::vector<group_frame> groups_;
    // The rasteriser's saved states, the current one last.
    std::vector<raster_state> states_{1};
    // Device width (height) of the raster of a page capped on that axis;
    // 0 when the raster reaches the page's own edge.
    int capped_w_ = 0, capped_h_ = 0;
};
