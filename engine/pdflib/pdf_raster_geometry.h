// Small geometry routines of the rule pass, on the rasteriser's terms:
// device bounding boxes of paths (as the scan converter would cover them),
// clip tests against a SplashClip's rectangle, and the dashing of hairlines.
// Device space is that of the Splash matrix: pixels, y downward.
#pragma once

#include <vector>

class GfxPath;
class SplashClip;
class SplashPath;

namespace pdf_raster_geometry {

struct point {
    double x, y;
};

// Whole-pixel bounds; valid is false for a path with no segment, or one
// whose bounds are not finite or do not fit an int.
struct pixel_box {
    bool valid = false;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The PDF path in Splash's form (subpaths of one point dropped when asked),
// user space.
void to_splash_path(const GfxPath &in, bool drop_empty_subpaths, SplashPath &out);

// Bounds of the segments of a path in user space under matrix m (6 values),
// curves flattened to flatness. With stroke_hints, the path's stroke-adjust
// hints snap edges first, as the scan converter does for stroke outlines.
// With antialias the bounds come from the 4x sub-pixel grid.
pixel_box device_box(SplashPath &path, const double *m, double flatness, bool stroke_hints, bool antialias);

enum class clip_result { outside, partial, inside };
// The rectangle covers columns x0..x1 and rows y0..y1. Inside needs the clip
// to have no clip path besides its rectangle.
clip_result test_rect(SplashClip &clip, int x0, int y0, int x1, int y1);

// The on-pieces of the segment a-b under a dash array and phase (user
// space; negative entries count as 0). An array summing to 0 gives nothing.
std::vector<std::pair<point, point>> dash_segment(point a, point b, const std::vector<double> &dash, double phase);

}  // namespace pdf_raster_geometry
