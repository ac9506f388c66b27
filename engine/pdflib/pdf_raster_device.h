// The raster device of the rule pass: a SplashOutputDev (RGB8, row padding
// 1, white paper, top-down, vector anti-aliasing on) that hands single thin
// horizontal and vertical rules to the ruling-line store with their colour
// instead of painting them, and never paints text. Nothing reads its raster.
//
// Usage, per document:
//   pdf_uline_processor store(1);            // must live while pages render
//   pdf_raster_device raster;
//   raster.startDoc(&doc);
//   for each page p: raster.render_page(doc, p);   // rules now in the store
// Coordinates handed to the store are whole device pixels of the 150-dpi
// raster, y downward from the page's top left.
//
// stroke() and fill() need the store: without one they raise
// tk_mail_assertion ("tk_singl", 59). eoFill() and the thin-box test paint
// as the library does when no store lives.
//
// Rules are only caught in page coordinates: Type 3 glyph procedures are
// never run, nothing is caught while a tiling-pattern cell or a soft mask is
// drawn, and rules drawn inside transparency groups are reported where they
// lie on the page.
#pragma once

#include <SplashOutputDev.h>

#include <vector>

class PDFDoc;

class pdf_raster_device : public SplashOutputDev {
public:
    // The largest page side the text layer uses, in points; render_page
    // draws no more of a page than this.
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

    void stroke(GfxState *state) override;
    void fill(GfxState *state) override;
    void eoFill(GfxState *state) override;
    void updateFont(GfxState *state) override;
    void drawChar(GfxState *state, double x, double y, double dx, double dy, double originX, double originY, CharCode code, int nBytes, const Unicode *u, int uLen) override;

    bool tilingPatternFill(GfxState *state, Gfx *gfx, Catalog *catalog, GfxTilingPattern *tPat, const double *mat, int x0, int y0, int x1, int y1, double xStep, double yStep) override;
    void updatePatternOpacity(GfxState *state) override;
    void clearPatternOpacity(GfxState *state) override;
    void beginTransparencyGroup(GfxState *state, const double *bbox, GfxColorSpace *blendingColorSpace, bool isolated, bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState *state) override;

private:
    struct group_frame {
        bool soft_mask;
        double dx, dy;   // device offset of the group bitmap on the page
    };

    bool capture_suppressed() const;
    // Thin-box test shared by fill, eoFill and wide strokes; true when the
    // box was reported (and must not be painted).
    bool report_thin_box(GfxState *state, bool stroke_outline, bool eo);
    // Hairline of one armed two-point path; true when a segment was reported.
    bool report_hairline(GfxState *state, bool &painted_rest);
    void report(double x0, double x1, double y0, double y1, bool use_stroke_pattern);

    int tile_depth_ = 0;
    std::vector<group_frame> groups_;
    // Device width (height) of the raster of a page capped on that axis;
    // 0 when the raster reaches the page's own edge.
    int capped_w_ = 0, capped_h_ = 0;
};
