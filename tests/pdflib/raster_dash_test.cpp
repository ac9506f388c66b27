// The dashes of the rule pass against the rasteriser's own dashed strokes.
// Each case strokes a path twice on the library's rasteriser: once dashed
// by the library, once solid along the dashes our walk reports. A hairline
// must cover the same pixels; a wide stroke, of whose dashes only those
// bounding its outline are reported, the same box of pixels and the same
// device box as the rule pass measures it. Edges sit off whole pixels so
// that rounding in the last bit moves no pixel.
#include "pdf_raster_geometry.h"

#include <Splash.h>
#include <SplashBitmap.h>
#include <SplashPath.h>
#include <SplashPattern.h>
#include <SplashState.h>
#include <SplashTypes.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace geo = pdf_raster_geometry;

constexpr int raster_w = 220, raster_h = 120;   // pixels

struct dash_case {
    const char *name;
    std::vector<std::vector<geo::point>> subpaths;
    std::vector<double> dash;
    double phase = 0;
    double width = 0;   // 0: a hairline
    int cap = splashLineCapButt;
    int join = splashLineJoinMiter;
    bool closed = false;
    // The phase the library is given where its own placement is undefined.
    double library_phase = std::numeric_limits<double>::quiet_NaN();
};

std::ostream &operator<<(std::ostream &os, const dash_case &c) { return os << c.name; }

SplashPath make_path(const dash_case &c) {
    SplashPath path;
    for (const auto &sub : c.subpaths) {
        path.moveTo(sub[0].x, sub[0].y);
        for (std::size_t i = 1; i < sub.size(); ++i) path.lineTo(sub[i].x, sub[i].y);
        if (c.closed) path.close();
    }
    return path;
}

// The library's rasteriser as the rule pass has it: no anti-aliasing on the
// raster, stroke adjustment on, device space = user space.
class raster {
public:
    explicit raster(const dash_case &c) : bitmap_(raster_w, raster_h, 1, splashModeMono8, false), splash_(&bitmap_, false) {
        SplashColor white = {255, 255, 255, 255}, black = {0, 0, 0, 0};
        splash_.clear(white);
        SplashCoord m[6] = {1, 0, 0, 1, 0, 0};
        splash_.setMatrix(m);
        splash_.setStrokePattern(new SplashSolidColor(black));
        splash_.setLineWidth(c.width);
        splash_.setLineCap(c.cap);
        splash_.setLineJoin(c.join);
        splash_.setStrokeAdjust(true);
    }
    Splash &splash() { return splash_; }
    // The library's dashing, entries below 0 taken as 0 as its device does.
    void set_dash(const std::vector<double> &dash, double phase) {
        std::vector<SplashCoord> d;
        for (double e : dash) d.push_back(e < 0 ? 0 : e);
        splash_.setLineDash(std::move(d), phase);
    }
    std::vector<bool> ink() {
        std::vector<bool> out(static_cast<std::size_t>(raster_w) * raster_h);
        SplashColor pixel;
        for (int y = 0; y < raster_h; ++y)
            for (int x = 0; x < raster_w; ++x) {
                bitmap_.getPixel(x, y, pixel);
                out[static_cast<std::size_t>(y) * raster_w + x] = pixel[0] != 255;
            }
        return out;
    }

private:
    SplashBitmap bitmap_;
    Splash splash_;
};

struct box {
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const box &o) const { return any == o.any && (!any || (x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1)); }
};

std::ostream &operator<<(std::ostream &os, const box &b) {
    if (!b.any) return os << "(none)";
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

box ink_box(const std::vector<bool> &ink) {
    box b;
    for (int y = 0; y < raster_h; ++y)
        for (int x = 0; x < raster_w; ++x) {
            if (!ink[static_cast<std::size_t>(y) * raster_w + x]) continue;
            if (!b.any) b = {true, x, y, x, y};
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
    return b;
}

// The pixels one raster covers and the other does not, as "x,y" each.
std::string differing_pixels(const std::vector<bool> &ours, const std::vector<bool> &library) {
    std::string out;
    for (int y = 0; y < raster_h; ++y)
        for (int x = 0; x < raster_w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * raster_w + x;
            if (ours[i] != library[i]) out += " " + std::to_string(x) + "," + std::to_string(y) + (library[i] ? " (library)" : " (ours)");
        }
    return out;
}

double library_phase(const dash_case &c) { return std::isnan(c.library_phase) ? c.phase : c.library_phase; }

std::vector<bool> library_stroke(const dash_case &c) {
    raster r(c);
    r.set_dash(c.dash, library_phase(c));
    SplashPath path = make_path(c);
    r.splash().stroke(&path);
    return r.ink();
}

std::vector<bool> solid_stroke(const dash_case &c, SplashPath &dashes) {
    raster r(c);
    if (dashes.getLength() > 0) r.splash().stroke(&dashes);
    return r.ink();
}

// The rule pass's box of a stroke outline: the library's own dashing when
// `dash` is given, else the path as it stands.
geo::pixel_box outline_box(const dash_case &c, SplashPath &path, bool dashed) {
    raster r(c);
    if (dashed) r.set_dash(c.dash, library_phase(c));
    std::unique_ptr<SplashPath> outline(r.splash().makeStrokePath(&path, c.width, true));
    if (!outline) return {};
    return geo::device_box(*outline, r.splash().getMatrix(), 1, true, true);
}

std::vector<dash_case> cases() {
    // Hairlines are floored, so their edges sit half-way between whole
    // pixels; the edges of wide strokes are also rounded, so theirs sit a
    // quarter of a pixel off.
    const std::vector<std::vector<geo::point>> line = {{{10.5, 20.5}, {200.5, 20.5}}};
    const std::vector<std::vector<geo::point>> steep = {{{30.5, 5.5}, {36.5, 110.5}}};
    const std::vector<std::vector<geo::point>> slant = {{{10.25, 10.25}, {190.25, 100.25}}};
    const std::vector<std::vector<geo::point>> point = {{{40.5, 40.5}, {40.5, 40.5}}};
    const std::vector<std::vector<geo::point>> wide_line = {{{10.25, 20.25}, {200.25, 20.25}}};
    const std::vector<std::vector<geo::point>> corner = {{{20.25, 20.25}, {150.25, 20.25}, {150.25, 100.25}}};
    const std::vector<std::vector<geo::point>> spike = {{{20.25, 80.25}, {150.25, 40.25}, {30.25, 60.25}}};
    const std::vector<std::vector<geo::point>> zigzag = {{{20.25, 90.25}, {40.25, 30.25}, {60.25, 90.25}, {80.25, 30.25}, {100.25, 90.25}, {103.25, 30.25}}};
    const std::vector<std::vector<geo::point>> rectangle = {{{20.25, 20.25}, {120.25, 20.25}, {120.25, 90.25}, {20.25, 90.25}}};
    const std::vector<std::vector<geo::point>> two = {{{20.25, 30.25}, {180.25, 30.25}}, {{30.25, 70.25}, {150.25, 70.25}}};
    const std::vector<std::vector<geo::point>> wide_point = {{{40.25, 40.25}, {40.25, 40.25}}};
    const int butt = splashLineCapButt, round_cap = splashLineCapRound, square_cap = splashLineCapProjecting;
    const int miter = splashLineJoinMiter, round_join = splashLineJoinRound, bevel = splashLineJoinBevel;
    return {
        // Hairlines: one segment, every pixel compared.
        {"hairline_even", line, {6, 4}},
        {"hairline_odd", line, {5}},
        {"hairline_odd_phase_into_second_round", line, {3}, 4},
        {"hairline_odd_three_phase_beyond_sum", line, {3, 2, 4}, 13},
        {"hairline_phase_beyond_many_sums", line, {6, 4}, 37},
        {"hairline_negative_phase", line, {6, 4}, -3},
        {"hairline_phase_on_a_boundary", line, {6, 4}, 6},
        {"hairline_dots", line, {0, 4}},
        {"hairline_dots_phase", line, {0, 4}, 6},
        {"hairline_zero_gaps", line, {4, 0, 2, 0}},
        {"hairline_zero_entries_at_the_phase", line, {3, 0, 2, 5}, 3},
        {"hairline_negative_entry", line, {-2, 4, 3}},
        {"hairline_sum_zero", line, {0, 0}},
        {"hairline_phase_a_hair_below_a_period", line, {3, 3}, -1e-20},
        {"hairline_phase_past_an_int_of_periods", line, {6, 4}, 1e11 + 3, 0, butt, miter, false, 3},
        {"hairline_steep", steep, {7, 3}, 2},
        {"hairline_slanted", slant, {5, 2.5, 1}, 1},
        {"hairline_one_point_in_a_gap", point, {3, 3}, 4},
        // Wide strokes: boxes compared, and every pixel on one segment.
        {"wide_even", wide_line, {6, 4}, 0, 3},
        {"wide_odd_phase", wide_line, {5}, 7, 3},
        {"wide_round_caps", wide_line, {6, 4}, 2, 4, round_cap},
        {"wide_round_dots", wide_line, {0, 7}, 3, 3, round_cap},
        {"wide_butt_dots", wide_line, {0, 7}, 0, 3},
        {"wide_projecting_dots", wide_line, {0, 7}, 0, 3, square_cap},
        {"wide_projecting_dashes", slant, {9, 5}, 20, 3, square_cap},
        {"wide_corner", corner, {7, 3}, 0, 3},
        {"wide_corner_odd_phase_beyond_sum", corner, {11}, 30, 5, round_cap, round_join},
        {"wide_dash_across_a_spike", spike, {150, 10}, 40, 4, butt, miter},
        {"wide_dash_across_a_spike_bevel", spike, {150, 10}, 40, 4, butt, bevel},
        {"wide_zigzag_round_dots", zigzag, {0, 9, 5, 3}, 4, 3, round_cap, round_join},
        {"wide_zigzag_long_dashes", zigzag, {70, 4}, 0, 2, butt, miter},
        {"wide_closed_rectangle", rectangle, {13, 7}, 5, 3, butt, miter, true},
        {"wide_closed_rectangle_round", rectangle, {0, 10, 25, 10}, 0, 3, round_cap, round_join, true},
        {"wide_two_subpaths_restart", two, {17, 9}, 11, 3},
        {"wide_zero_gaps", corner, {5, 0, 3, 0}, 1, 3, round_cap},
        {"wide_sum_zero", wide_line, {0, 0}, 0, 3},
        {"wide_negative_phase_odd", corner, {4, 3, 9}, -50, 3, round_cap},
        {"wide_phase_past_an_int_of_periods", corner, {6, 4}, -1e11 - 3, 3, butt, miter, false, 7},
        {"wide_one_point_round", wide_point, {3, 3}, 4, 5, round_cap},
    };
}

class dash_oracle : public testing::TestWithParam<dash_case> {};

TEST_P(dash_oracle, walk_covers_what_the_rasteriser_draws) {
    const dash_case &c = GetParam();
    const std::vector<bool> drawn = library_stroke(c);
    if (c.subpaths.size() == 1 && c.subpaths[0].size() == 2) {
        // Every dash of a segment, stroked solid, paints what the dashed
        // stroke paints.
        SplashPath dashes;
        const double inf = std::numeric_limits<double>::infinity();
        geo::dash_segment(c.subpaths[0][0], c.subpaths[0][1], c.dash, c.phase, {-inf, inf}, [&](geo::point p, geo::point q) {
            dashes.moveTo(p.x, p.y);
            dashes.lineTo(q.x, q.y);
            return false;
        });
        EXPECT_EQ(differing_pixels(solid_stroke(c, dashes), drawn), "");
    }
    if (c.width == 0) return;
    SplashPath path = make_path(c), bounding;
    ASSERT_TRUE(geo::bounding_dashes(path, c.dash, c.phase, c.cap == splashLineCapRound, bounding));
    EXPECT_EQ(ink_box(solid_stroke(c, bounding)), ink_box(drawn));
    const geo::pixel_box ours = bounding.getLength() > 0 ? outline_box(c, bounding, false) : geo::pixel_box();
    const geo::pixel_box library = outline_box(c, path, true);
    ASSERT_EQ(ours.valid, library.valid);
    if (!ours.valid) return;
    EXPECT_EQ(ours.xMin, library.xMin);
    EXPECT_EQ(ours.yMin, library.yMin);
    EXPECT_EQ(ours.xMax, library.xMax);
    EXPECT_EQ(ours.yMax, library.yMax);
}

INSTANTIATE_TEST_SUITE_P(raster, dash_oracle, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<dash_case> &info) { return std::string(info.param.name); });

// A hairline's walk costs nothing where its stretch misses the segment,
// however fine the pattern, and starts where the stretch starts.
TEST(dash_walk, stretch_bounds_the_walk) {
    const std::vector<double> fine = {0.001, 0.001};
    int visits = 0;
    const auto count = [&](geo::point, geo::point) { return ++visits, false; };
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(geo::dash_segment({0, 0}, {1000, 0}, fine, 0, {inf, -inf}, count));
    EXPECT_FALSE(geo::dash_segment({0, 0}, {1000, 0}, fine, 0, {1001, 2000}, count));
    EXPECT_EQ(visits, 0);
    geo::point first{0, 0};
    EXPECT_TRUE(geo::dash_segment({0, 0}, {1000, 0}, fine, 0, {50, 60}, [&](geo::point p, geo::point) { return first = p, true; }));
    EXPECT_NEAR(first.x, 50, 0.002);
}

}  // namespace
