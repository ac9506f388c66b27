// The capture rules of the raster pass, one row per case, on tiny pages whose
// user units are raster pixels (device y = 1650 - y). Edges sit off whole
// pixels so that no floor lands on a boundary.
#include "raster_harness.h"

#include "pdf_raster_device.h"
#include "pdf_writer.h"
#include "tk_exception.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using rastertest::capture;
using rastertest::options;

struct rule {
    int xMin, xMax, yMin, yMax;
    int r = 0, g = 0, b = 0;
};

struct capture_case {
    const char *name;
    std::string content;
    std::vector<rule> expect;
    char mode = 1;
    bool antialias = true;
};

std::ostream &operator<<(std::ostream &os, const capture_case &c) { return os << c.name; }

const char *hline = "0 w 100 1000.5 m 300 1000.5 l S\n";
const char *thin_box = "100 997.25 200 3 re f\n";

std::vector<capture_case> cases() {
    return {
        {"horizontal_hairline", hline, {{100, 300, 649, 649}}},
        {"horizontal_hairline_mode0", hline, {{100, 300, 649, 649}}, 0},
        {"dashed_hairline_first_dash_only", std::string("[20 20] 0 d ") + hline, {{100, 120, 649, 649}}},
        {"dash_phase_skips_into_gap", std::string("[20 20] 30 d ") + hline, {{110, 130, 649, 649}}},
        {"zero_dash_array_draws_nothing", std::string("[0 0] 0 d ") + hline, {}},
        // The phase counts modulo the array's sum, as the rasteriser draws it,
        // also for an array of odd length: a dash of 2 comes first.
        {"odd_dash_array_phase_past_its_sum", std::string("[3] 4 d ") + hline, {{100, 102, 649, 649}}},
        // A phase of more periods than an int counts is placed exactly (it
        // lies 4 into the pattern), and quickly.
        {"dash_phase_of_countless_periods", std::string("[3 3] 342894023379145381057479054279974875313805815020725125937880083529483 d ") + hline,
         {{102, 105, 649, 649}}},
        {"steep_hairline_20px", "0 w 500.5 1000.5 m 500.5 980.5 l S\n", {{500, 500, 649, 669}}},
        {"steep_hairline_20px_mode0", "0 w 500.5 1000.5 m 500.5 980.5 l S\n", {}, 0},
        {"steep_hairline_10px", "0 w 500.5 1000.5 m 500.5 990.5 l S\n", {}},
        {"slanted_steep_hairline", "0 w 500.5 1000.5 m 503.5 970.5 l S\n", {{500, 503, 649, 679}}},
        {"steep_hairline_5px_wide", "0 w 500.5 1000.5 m 505.5 970.5 l S\n", {}},
        {"rectangle_outline_not_armed", "0 w 100.5 100.5 200 100 re S\n", {}},
        {"polyline_not_armed", "0 w 100 1000.5 m 300 1000.5 l 300 1200.5 l S\n", {}},
        {"shallow_hairline", "0 w 100 1000.5 m 300 1003.5 l S\n", {}},
        {"hairline_outside_page", "0 w -500 1000.5 m -100 1000.5 l S\n", {}},
        {"hairline_far_beyond_page", "0 w -99999.5 1000.5 m 99999.5 1000.5 l S\n", {{-100000, 99999, 649, 649}}},
        {"zero_length_hairline", "0 w 100.5 1000.5 m 100.5 1000.5 l S\n", {{100, 100, 649, 649}}},
        {"one_armed_stroke_reports_once", std::string(hline) + hline, {{100, 300, 649, 649}, {100, 300, 649, 649}}},
        {"thin_box_fill", thin_box, {{100, 300, 649, 652}}},
        {"thin_box_fill_colour", std::string("1 0 0 rg ") + thin_box, {{100, 300, 649, 652, 255, 0, 0}}},
        {"thin_box_eofill", "100 997.25 200 3 re f*\n", {{100, 300, 649, 652}}},
        {"vertical_thin_box", "100.25 800.25 3 200 re f\n", {{100, 103, 649, 849}}},
        {"box_5px_tall", "100 995.25 200 5 re f\n", {}},
        {"box_partly_clipped", std::string("0 0 250 1650 re W n ") + thin_box, {}},
        {"box_4x4", "100.25 1000.25 4 4 re f\n", {}},
        {"degenerate_zero_height_box", "100 1000.25 200 0 re f\n", {{100, 300, 649, 649}}},
        {"thin_box_outside_page", "-400 997.25 200 3 re f\n", {}},
        {"thin_box_mode0", thin_box, {{100, 300, 649, 652}}, 0},
        {"vertical_thin_box_mode0", "100.25 800.25 3 200 re f\n", {}, 0},
        {"two_subpath_fill_mode0_not_armed", "100 997.25 200 3 re 100 1100.25 20 20 re f\n", {}, 0},
        {"wide_stroke", "0 0 1 RG 2 w 100 1000 m 300 1000 l S\n", {{100, 299, 649, 650, 0, 0, 255}}},
        {"wide_stroke_two_collinear_subpaths", "2 w 100 1000 m 200 1000 l 210 1000 m 300 1000 l S\n", {{100, 299, 649, 650}}},
        {"wide_stroke_two_rows", "2 w 100 1000 m 300 1000 l 100 1010 m 300 1010 l S\n", {}},
        // A curve flattened with the page's own flatness: coarse enough, it
        // is drawn as its chord, a thin rule.
        {"curved_wide_stroke", "1 w 100 1000 m 150 1008 250 1008 300 1000 c S\n", {}},
        {"curved_wide_stroke_coarse_flatness", "100 i 1 w 100 1000 m 150 1008 250 1008 300 1000 c S\n", {{100, 299, 650, 650}}},
        {"curved_fill_coarse_flatness", "100 i 100 1000.25 m 150 1008 250 1008 300 1000.25 c 300 998.25 l 100 998.25 l f\n", {{100, 300, 649, 651}}},
        {"thin_box_without_antialias", thin_box, {}, 1, false},
        {"hairline_without_antialias", hline, {{100, 300, 649, 649}}, 1, false},
        {"text", "BT /F1 60 Tf 100 1000 Td (Hello) Tj 2 Tr (World) Tj ET\n", {}},
        // Colours as an RGB raster would paint them, whatever the space.
        {"thin_box_cmyk_colour", std::string("0 1 1 0 k ") + thin_box, {{100, 300, 649, 652, 237, 28, 36}}},
        {"thin_box_gray_colour", std::string("0.5 g ") + thin_box, {{100, 300, 649, 652, 128, 128, 128}}},
        {"wide_stroke_colour_not_fill", "0 1 0 rg 1 0 0 RG 2 w 100 1000 m 300 1000 l S\n", {{100, 299, 649, 650, 255, 0, 0}}},
        // Of a dashed hairline the first dash that is a rule counts, however
        // far along; a pattern's first hundred thousand entries are walked.
        {"dashes_from_before_the_page", "0 w [0.01 0.01] 0 d -500.005 1000.5 m 300 1000.5 l S\n", {{-1, 0, 649, 649}}},
        {"dashes_from_far_before_the_page", "0 w [0.01 0.01] 0 d -99999 1000.5 m 300 1000.5 l S\n", {}},
        {"dashes_entering_a_clip", "150.5 0 500 1650 re W n 0 w [5 5] 0 d 100 1000.5 m 300 1000.5 l S\n", {{150, 155, 649, 649}}},
        {"steep_dashes_too_short", "0 w [5 5] 0 d 500.5 100.25 m 500.5 1600.25 l S\n", {}},
        {"steep_dash_long_enough", "0 w [5 5 12 500] 0 d 500.5 100.25 m 500.5 1600.25 l S\n", {{500, 500, 1527, 1539}}},
        {"shallow_dash_on_one_row", "0 w [3 7] 0 d 100 1000.25 m 900 1001.75 l S\n", {{100, 102, 649, 649}}},
        // A dashed wide stroke is the box of all its dashes.
        {"wide_dashes", "2 w [30 20] 0 d 100 1000 m 300 1000 l S\n", {{100, 279, 649, 650}}},
        {"wide_dashes_round_caps", "2 w 1 J [30 20] 5 d 100 1000 m 300 1000 l S\n", {{99, 301, 649, 650}}},
        // Dots are not snapped to whole pixels as the other dashes are.
        {"wide_round_dots", "2 w 1 J [0 10] 0 d 100 1000 m 300 1000 l S\n", {{99, 291, 649, 651}}},
        {"wide_butt_dots_draw_nothing", "2 w [0 10] 0 d 100 1000 m 300 1000 l S\n", {}},
        {"wide_dashes_turning_back", "2 w 2 J [7 3] 0 d 100 1000 m 299.5 1000 l 100.5 1000 l S\n", {{99, 299, 649, 650}}},
        {"wide_dashes_of_two_lines", "2 w [40 10] 0 d 100 1000 m 300 1000 l 120 1001 m 310 1001 l S\n", {{100, 309, 648, 650}}},
    };
}

class capture_rules : public testing::TestWithParam<capture_case> {};

TEST_P(capture_rules, reports_exactly_the_expected_rules) {
    const capture_case &c = GetParam();
    options opt;
    opt.mode = c.mode;
    opt.vector_antialias = c.antialias;
    const capture got = rastertest::render(rastertest::pixel_page(c.content), 1, opt);
    ASSERT_EQ(got.rules.size(), c.expect.size());
    for (std::size_t i = 0; i < c.expect.size(); ++i) {
        const auto &l = got.rules[i];
        const rule &e = c.expect[i];
        EXPECT_EQ(l.id, 0);
        EXPECT_DOUBLE_EQ(l.xMin, e.xMin) << i;
        EXPECT_DOUBLE_EQ(l.xMax, e.xMax) << i;
        EXPECT_DOUBLE_EQ(l.yMin, e.yMin) << i;
        EXPECT_DOUBLE_EQ(l.yMax, e.yMax) << i;
        EXPECT_EQ(l.r, e.r);
        EXPECT_EQ(l.g, e.g);
        EXPECT_EQ(l.b, e.b);
    }
    // Nothing reads the raster, so nothing, rule or not, is painted into it.
    EXPECT_FALSE(got.painted());
}

INSTANTIATE_TEST_SUITE_P(raster, capture_rules, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<capture_case> &info) { return std::string(info.param.name); });

// A page with resources of its own, in pixel units like pixel_page.
std::string page_with(const std::string &content, const std::string &resources, testsupport::pdf_writer &w) {
    testsupport::pdf_page p;
    p.content = "0.48 0 0 0.48 0 0 cm\n" + content;
    p.extra_resources = resources;
    w.add_page(p);
    return w.bytes();
}

TEST(raster_flag, non_marking_stroke_leaves_the_flag_and_paints_nothing) {
    testsupport::pdf_writer w;
    const int fn = w.add_object("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    const std::string res = "/ColorSpace << /CS0 [/Separation /None /DeviceGray " + std::to_string(fn) + " 0 R] >>";
    // The square arms the flag (one subpath) and is too small to report.
    const std::string pdf = page_with("100.25 1000.25 4 4 re f /CS0 CS 1 SCN " + std::string(hline), res, w);
    const capture got = rastertest::render(pdf);
    EXPECT_TRUE(got.rules.empty());
    EXPECT_TRUE(got.capture_flag);
    EXPECT_FALSE(got.painted());
}

TEST(raster_flag, marking_stroke_clears_the_flag_and_a_report_clears_it) {
    const capture outline = rastertest::render(rastertest::pixel_page("100.25 1000.25 4 4 re f 0 w 100.5 100.5 200 100 re S\n"));
    EXPECT_FALSE(outline.capture_flag);
    const capture reported = rastertest::render(rastertest::pixel_page(hline));
    EXPECT_FALSE(reported.capture_flag);
    EXPECT_EQ(reported.rules.size(), 1u);
}

// A tiling pattern is not tiled, but its cell still runs once, capturing
// nothing: the store's flag ends as the cell's last fill leaves it.
TEST(raster_flag, tiling_cell_runs_once_and_leaves_the_flag) {
    testsupport::pdf_writer w;
    const int pat = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                                 "0 w 0 5.5 m 10 5.5 l S 0 0 5 5 re f");
    options mode0;
    mode0.mode = 0;
    // The outline clears the flag; the cell's one-subpath fill sets it.
    const capture got = rastertest::render(page_with("0 w 100.5 100.5 200 100 re S /Pattern cs /P1 scn 100.25 100.25 600 600 re f\n",
                                                     "/Pattern << /P1 " + std::to_string(pat) + " 0 R >>", w),
                                           1, mode0);
    EXPECT_TRUE(got.capture_flag);
    EXPECT_TRUE(got.rules.empty());
    EXPECT_FALSE(got.painted());
}

// An inline image mask's data is read past as the library reads it, so the
// operators after it are the same; one in a colour that paints nothing is
// not read at all, and the interpreter looks for its end from its first
// byte, here finding a hairline inside the data.
TEST(raster_images, inline_mask_data_is_read_as_the_library_reads_it) {
    std::string data = "EI 0 w 100 1000.5 m 300 1000.5 l S ";
    data.resize(40, ' ');   // one row of 320 pixels
    const std::string mask = "BI /IM true /W 320 /H 1 ID " + data + " EI\n";
    const capture painted = rastertest::render(rastertest::pixel_page("0 g " + mask));
    EXPECT_TRUE(painted.rules.empty());
    testsupport::pdf_writer w;
    const int fn = w.add_object("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    const std::string res = "/ColorSpace << /CS0 [/Separation /None /DeviceGray " + std::to_string(fn) + " 0 R] >>";
    const capture unpainted = rastertest::render(page_with("/CS0 cs 1 scn " + mask, res, w));
    ASSERT_EQ(unpainted.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(unpainted.rules[0].yMin, 649);
}

// Fills and strokes need the store; without one they are an internal error.
TEST(raster_store, stroke_without_a_store_raises_an_assertion) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const std::string pdf = rastertest::pixel_page(hline);
    PDFDoc doc(new MemStream(pdf.data(), 0, static_cast<Goffset>(pdf.size()), Object(objNull)));
    ASSERT_TRUE(doc.isOk());
    pdf_raster_device raster;
    raster.startDoc(&doc);
#if defined(__SANITIZE_ADDRESS__)
    // Poppler's page display is not exception-safe: the throw strands its
    // Gfx, which the engine never notices because the assertion ends the run.
    __lsan::ScopedDisabler stranded_by_the_throw;
#endif
    try {
        raster.render_page(doc, 1);
        FAIL() << "no assertion";
    } catch (const tk_mail_assertion &e) {
        EXPECT_EQ(e.level, 2);
        EXPECT_EQ(e.message, tk_make_assertion_text("tk_singl", 59));
    }
}

// The library cuts a dashed stroke into all of its dashes before clipping:
// a fine pattern on a long path took it minutes, or forever. Such strokes
// are drawn solid, and a thin one is still the rule its outline makes.
TEST(raster_dashes, countless_dashes_are_stroked_solid) {
    const std::string solid = "1 w 100.3 1000.3 m 900.3 1000.3 l S";
    const capture plain = rastertest::render(rastertest::pixel_page(solid));
    const capture fine = rastertest::render(rastertest::pixel_page("[0.0001 0.0001] 0 d " + solid));
    ASSERT_EQ(plain.rules.size(), 1u);
    ASSERT_EQ(fine.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(fine.rules[0].xMin, plain.rules[0].xMin);
    EXPECT_DOUBLE_EQ(fine.rules[0].xMax, plain.rules[0].xMax);
    EXPECT_DOUBLE_EQ(fine.rules[0].yMin, plain.rules[0].yMin);
    EXPECT_DOUBLE_EQ(fine.rules[0].yMax, plain.rules[0].yMax);

    // Ordinary dashes on a path running far off the page: no rule, and done.
    const capture off = rastertest::render(rastertest::pixel_page(
        "1 w [3 3] 0 d 100.3 800.3 m 99999999999 800.3 l S 0 w [3 3] 0 d 100.3 700.3 m 99999999999 99999999999 l S"));
    EXPECT_TRUE(off.rules.empty());
}

// Content drawn in other coordinate systems: glyph procedures, pattern
// cells and soft masks give no rules; transparency groups give page rules.
TEST(raster_soundness, type3_glyph_procedures_are_not_run) {
    testsupport::pdf_writer w;
    const int glyph = w.add_stream("", "1000 0 d0 0 0 1000 20 re f");
    const int font = w.add_object("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                                  "/CharProcs << /a " + std::to_string(glyph) + " 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
                                  "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << >> >>");
    testsupport::pdf_page p;
    p.content = "0.48 0 0 0.48 0 0 cm BT /T3 200 Tf 100 1000 Td (aaa) Tj ET";
    p.font_refs["T3"] = std::to_string(font) + " 0 R";
    w.add_page(p);
    const capture got = rastertest::render(w.bytes());
    EXPECT_TRUE(got.rules.empty());
    EXPECT_FALSE(got.painted());
}

TEST(raster_soundness, tiling_pattern_cells_give_no_rules) {
    testsupport::pdf_writer w;
    const int pat = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 200 20] /XStep 200 /YStep 20 /Resources << >>",
                                 "0 0 200 3 re f 0 w 0 10.5 m 200 10.5 l S");
    const std::string pdf = page_with("/Pattern cs /P1 scn 100.25 100.25 600 600 re f\n", "/Pattern << /P1 " + std::to_string(pat) + " 0 R >>", w);
    const capture got = rastertest::render(pdf);
    EXPECT_TRUE(got.rules.empty());
    EXPECT_FALSE(got.painted());
}

TEST(raster_soundness, soft_mask_content_gives_no_rules) {
    testsupport::pdf_writer w;
    const int mask = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1275 1650] /Group << /S /Transparency /CS /DeviceGray >> /Resources << >>",
                                  "1 g 0 0 1275 1650 re f 0 g 100 997.25 200 3 re f");
    const std::string res = "/ExtGState << /GS1 << /SMask << /S /Luminosity /G " + std::to_string(mask) + " 0 R >> >> >>";
    const capture got = rastertest::render(page_with("/GS1 gs 100.25 100.25 600 600 re f\n", res, w));
    EXPECT_TRUE(got.rules.empty());
}

TEST(raster_soundness, transparency_group_rules_come_in_page_coordinates) {
    testsupport::pdf_writer w;
    const int form = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 400 100] /Group << /S /Transparency /I true >> /Resources << >>",
                                  "10 10 200 3 re f");
    const std::string res = "/XObject << /X1 " + std::to_string(form) + " 0 R >> /ExtGState << /GS2 << /ca 0.5 >> >>";
    const capture got = rastertest::render(page_with("/GS2 gs q 1 0 0 1 200.25 300.25 cm /X1 Do Q\n", res, w));
    ASSERT_EQ(got.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(got.rules[0].xMin, 210);
    EXPECT_DOUBLE_EQ(got.rules[0].xMax, 410);
    EXPECT_DOUBLE_EQ(got.rules[0].yMin, 1336);
    EXPECT_DOUBLE_EQ(got.rules[0].yMax, 1339);
}

// A huge page is rendered only as far as the text layer reads, in the
// coordinates of the whole page.
TEST(raster_bounds, huge_page_renders_the_capped_area_only) {
    const std::string content =
        "0 w 100 19000.5 m 400 19000.5 l S\n"     // near the top left: kept
        "0 w 100 100.5 m 400 100.5 l S\n";        // far below the capped area
    const capture got = rastertest::render(testsupport::single_page_pdf(content, 20000, 20000));
    EXPECT_LE(got.width, 3298);
    EXPECT_LE(got.height, 3298);
    ASSERT_EQ(got.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(got.rules[0].xMin, 208);
    EXPECT_DOUBLE_EQ(got.rules[0].xMax, 833);
    EXPECT_DOUBLE_EQ(got.rules[0].yMin, 2082);
}

TEST(raster_bounds, capped_and_uncapped_pages_agree_inside_the_area) {
    const std::string content = "0 w 100 1400.5 m 400 1400.5 l S 100 1300.3 300 1.5 re f 0 w 1700 1400.5 m 1900 1400.5 l S\n";
    const capture small = rastertest::render(testsupport::single_page_pdf(content, 1500, 1500));
    const capture wide = rastertest::render(testsupport::single_page_pdf(content, 4000, 1500));
    ASSERT_EQ(small.rules.size(), 2u);
    ASSERT_EQ(wide.rules.size(), 2u);   // the third rule lies beyond the area
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(small.rules[i].xMin, wide.rules[i].xMin);
        EXPECT_DOUBLE_EQ(small.rules[i].xMax, wide.rules[i].xMax);
        EXPECT_DOUBLE_EQ(small.rules[i].yMin, wide.rules[i].yMin);
        EXPECT_DOUBLE_EQ(small.rules[i].yMax, wide.rules[i].yMax);
    }
}

// A thin box that runs from the capped area into the rest of the page is
// wholly on the page, so it is a rule as it would be on an uncapped raster;
// one that runs off the page's own edge is still only partly inside.
TEST(raster_bounds, thin_boxes_crossing_the_capped_edge_are_rules) {
    struct crossing {
        const char *content;
        double width, height;
        std::vector<rule> expect;
    };
    const crossing cases[] = {
        {"1500.1 1000.1 300 1 re f\n", 4000, 1500, {{3125, 3750, 1039, 1041}}},
        {"100.1 2300 1 300 re f\n", 1500, 4000, {{208, 210, 2916, 3541}}},
        {"1500.1 1000.1 300 1 re f\n", 1550, 4000, {}},   // off the page's right edge
    };
    for (const crossing &c : cases) {
        const capture got = rastertest::render(testsupport::single_page_pdf(c.content, c.width, c.height));
        ASSERT_EQ(got.rules.size(), c.expect.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < c.expect.size(); ++i) {
            EXPECT_DOUBLE_EQ(got.rules[i].xMin, c.expect[i].xMin);
            EXPECT_DOUBLE_EQ(got.rules[i].xMax, c.expect[i].xMax);
            EXPECT_DOUBLE_EQ(got.rules[i].yMin, c.expect[i].yMin);
            EXPECT_DOUBLE_EQ(got.rules[i].yMax, c.expect[i].yMax);
        }
    }
}

TEST(raster_bounds, tens_of_thousands_of_rules) {
    std::string content = "0 w\n";
    for (int i = 0; i < 20000; ++i) {
        const double y = 10.5 + (i % 1600);
        content += std::to_string(10 + (i / 1600) * 90) + " " + std::to_string(y) + " m " + std::to_string(90 + (i / 1600) * 90) + " " +
                   std::to_string(y) + " l S\n";
    }
    options opt;
    opt.build_tables = true;
    const capture got = rastertest::render(rastertest::pixel_page(content), 1, opt);
    EXPECT_GT(got.rules.size() + got.tables.size(), 0u);
}

TEST(raster_bounds, page_without_rules) {
    const capture got = rastertest::render(rastertest::pixel_page("BT /F1 12 Tf 100 100 Td (x) Tj ET"));
    EXPECT_TRUE(got.rules.empty());
}

}  // namespace

namespace {

// The raster pass and table recognition together: a ruled 2 x 2 table of
// hairlines and thin boxes becomes one table whose cells are in points.
TEST(raster_tables, ruled_table_becomes_cells) {
    const std::string content =
        "0 w 100 1000.5 m 500 1000.5 l S 100 900.5 m 500 900.5 l S\n"
        "100 799.75 400 1.5 re f\n"
        "0 w 100.5 1000.5 m 100.5 800.5 l S 300.5 1000.5 m 300.5 800.5 l S\n"
        "499.25 800.25 2 200.5 re f\n";
    options opt;
    opt.build_tables = true;
    const capture got = rastertest::render(rastertest::pixel_page(content), 1, opt);
    ASSERT_EQ(got.tables.size(), 1u);
    const auto &t = got.tables[0];
    EXPECT_EQ(t.id, 1);
    EXPECT_EQ(t.nRowBounds, 3);
    EXPECT_EQ(t.nColBounds, 3);
    ASSERT_EQ(t.cells.size(), 4u);
    const double k = pdf_uline_processor::k;
    EXPECT_DOUBLE_EQ(t.cells[0].xMin, 100 * k);
    EXPECT_DOUBLE_EQ(t.cells[0].yMin, 649 * k);
    EXPECT_DOUBLE_EQ(t.cells[0].yMax, 749 * k);
    EXPECT_TRUE(got.rules.empty());
}

}  // namespace
