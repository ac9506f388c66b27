// Small geometry routines of the rule pass, on the rasteriser's terms:
// device bounding boxes of paths (as the scan converter would cover them),
// clip tests against a SplashClip's rectangle, and the dashing of hairlines.
// Device space is that of the Splash matrix: pixels, y downward.
#pragma once

#include <functional>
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

// A stretch of a segment, as lengths along it from its start (user space).
struct stretch {
    double from, to;
};

// Where the hairline a-b (user space) can meet the pixels of `clip` under
// matrix m: a piece of it lying wholly before `from` or wholly after `to` has
// a device bounding box outside the clip's bounds. Everything when that
// cannot be told (bounds not finite, no length).
stretch clip_stretch(point a, point b, const double *m, SplashClip &clip);

// Dash arrays and phases are read as the rasteriser reads them (user
// space): negative entries count as 0; an array summing to 0, or with an
// entry or a phase that is not finite, draws nothing; the phase is reduced
// modulo the array's sum, also for an array of odd length, and each subpath
// starts the pattern afresh. A path that is one point is stroked as it
// stands whenever the pattern draws at all.

// The dashes the rasteriser cuts the segment a-b into, handed to `visit`
// in order until it returns true; true when it did. With no dash array the
// segment is one dash; dashes of no length come as one point twice. Only the first hundred thousand entries of the
// pattern from a's end are walked. Dashes ending before `along.from` are
// passed over and the walk stops at the first that starts after
// `along.to`; a stretch that misses the segment walks nothing.
bool dash_segment(point a, point b, const std::vector<double> &dash, double phase, stretch along,
                  const std::function<bool(point, point)> &visit);

// Of the dashes the rasteriser cuts a path of straight segments (user
// space) into, those whose outlines reach as far as the outlines of all: of
// each segment the first and the last dash that lie on it alone, and every
// dash running across a corner (on a straight segment the dashes between
// are translates of the first and the last). Dashes of no length count only
// with round caps, which outline them as dots; the rasteriser does not snap
// dots to whole pixels as it snaps the others, so the first and the last
// dot of each segment are kept apart. They go into `out` as open subpaths; `out` stays empty when no dash draws
// anything. False (`out` then means nothing) for a path with curves or
// points that are not finite, for no dash array, or where the pattern
// would be cut into too many entries to number: the rasteriser then dashes
// the path itself.
bool bounding_dashes(SplashPath &path, const std::vector<double> &dash, double phase, bool round_caps, SplashPath &out);

}  // namespace pdf_raster_geometry
