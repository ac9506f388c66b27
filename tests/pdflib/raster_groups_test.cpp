// Rules drawn inside transparency groups and under soft masks, on pages in
// pixel units (device y = 1650 - y): where they lie on the page, their
// colour, and the clip and line state a group starts with, for every kind of
// group; and the pass draws them on the page's own rasteriser, with no
// bitmap of a group's own and no mask bitmap.
#include "raster_harness.h"

#include "pdf_raster_device.h"
#include "pdf_writer.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Splash.h>
#include <SplashBitmap.h>
#include <Stream.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using rastertest::capture;

struct rule {
    int xMin, xMax, yMin, yMax;
    int r = 0, g = 0, b = 0;
};

// A form XObject X<n> (n from 1 in order); each may draw the next one.
struct form {
    std::string group;   // the /Group dictionary's entries; empty for none
    std::string content;
    std::string bbox = "0 0 400 100";
};

// Graphics states the page can name: /Op halves the opacity, /SM sets a soft
// mask whose own content is a thin box and a hairline that must not count.
// The forms name none, so whether a form is a group depends on its
// dictionary and the state it is drawn in.
std::string grouped_page(const std::string &content, const std::vector<form> &forms) {
    testsupport::pdf_writer w;
    const int mask = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1275 1650] /Group << /S /Transparency /CS /DeviceGray >> /Resources << >>",
                                  "1 g 0 0 1275 1650 re f 0 g 100 597.25 200 3 re f 0 w 100 500.5 m 300 500.5 l S");
    const std::string gstates = "/ExtGState << /Op << /ca 0.5 /CA 0.5 >> /SM << /SMask << /S /Luminosity /G " + std::to_string(mask) + " 0 R >> >> >> ";
    std::string next;   // resources naming the form after the current one
    for (std::size_t i = forms.size(); i-- > 0;) {
        const form &f = forms[i];
        std::string dict = "/Type /XObject /Subtype /Form /BBox [" + f.bbox + "] /Resources << " + next + ">>";
        if (!f.group.empty()) dict += " /Group << " + f.group + " >>";
        next = "/XObject << /X" + std::to_string(i + 1) + " " + std::to_string(w.add_stream(dict, f.content)) + " 0 R >> ";
    }
    testsupport::pdf_page p;
    p.content = "0.48 0 0 0.48 0 0 cm\n" + content;
    p.extra_resources = gstates + next;
    w.add_page(p);
    return w.bytes();
}

const char *isolated = "/S /Transparency /I true";
const char *plain = "/S /Transparency";
const char *knockout = "/S /Transparency /K true";
const char *isolated_knockout = "/S /Transparency /I true /K true";

// Places X1 with its origin at (200.25, 300.25).
const char *placed = "q 1 0 0 1 200.25 300.25 cm /X1 Do Q\n";
const char *box_in_form = "10 10 200 3 re f\n";
const rule placed_box = {210, 410, 1336, 1339};
// A clip path (not a rectangle) around the placed form: with it no thin box
// is ever wholly inside, unless a group starts afresh.
const char *triangle_clip = "0 0 m 1275 0 l 0 1650 l h W n\n";

struct group_case {
    const char *name;
    std::string content;
    std::vector<form> forms;
    std::vector<rule> expect;
};

std::ostream &operator<<(std::ostream &os, const group_case &c) { return os << c.name; }

std::vector<group_case> cases() {
    return {
        {"isolated", placed, {{isolated, box_in_form}}, {placed_box}},
        {"non_isolated_with_opacity", std::string("/Op gs ") + placed, {{plain, box_in_form}}, {placed_box}},
        {"knockout", placed, {{knockout, box_in_form}}, {placed_box}},
        {"isolated_knockout", placed, {{isolated_knockout, box_in_form}}, {placed_box}},
        {"soft_masked", std::string("/SM gs ") + placed, {{plain, box_in_form}}, {placed_box}},
        {"soft_masked_without_group", std::string("/SM gs 100 997.25 200 3 re f\n"), {}, {{100, 300, 649, 652}}},
        {"nested_offsets",
         placed,
         {{isolated, "q 1 0 0 1 5.5 7.5 cm /X2 Do Q"}, {knockout, "q 1 0 0 1 20.25 30.25 cm /X3 Do Q"}, {isolated, box_in_form}},
         {{236, 436, 1299, 1302}}},
        {"colours_from_outside", std::string("1 0 0 RG 0 0 1 rg 0 w ") + placed, {{isolated, "0 w 10 10.5 m 210 10.5 l S 10 30 200 3 re f"}},
         {{210, 410, 1339, 1339, 255, 0, 0}, {210, 410, 1316, 1319, 0, 0, 255}}},
        // A group starts with the rasteriser's own line state, not the
        // page's: a line width of 1, no stroke adjustment, no dashes.
        {"line_width_from_outside", std::string("0 w ") + placed, {{isolated, "10 10.5 m 210 10.5 l S"}}, {{210, 410, 1338, 1339}}},
        {"wide_stroke_in_group", "q 1 0 0 1 0 0 cm /X1 Do Q 2 w 100 1000 m 300 1000 l S\n", {{isolated, "2 w 100 1000 m 300 1000 l S", "0 0 1275 1650"}},
         {{100, 300, 649, 651}, {100, 299, 649, 650}}},
        {"dash_from_outside", std::string("[30 30] 0 d ") + placed, {{isolated, "2 w 10 10 m 210 10 l S"}}, {{210, 410, 1338, 1340}}},
        // The clip a group starts with is its box on the page.
        {"page_clip_before_group", std::string("0 0 250 1650 re W n ") + placed, {{isolated, box_in_form}}, {placed_box}},
        {"clip_path_before_group", std::string(triangle_clip) + placed, {{isolated, box_in_form}}, {placed_box}},
        {"clip_path_before_plain_form", std::string(triangle_clip) + placed, {{plain, box_in_form}}, {}},
        {"soft_mask_makes_plain_form_a_group", std::string(triangle_clip) + "/SM gs " + placed, {{plain, box_in_form}}, {placed_box}},
        {"knockout_parent_makes_nested_plain_form_a_group", placed, {{knockout, std::string(triangle_clip) + "/X2 Do"}, {plain, box_in_form}},
         {placed_box}},
        {"isolated_knockout_parent_leaves_nested_plain_form", placed, {{isolated_knockout, std::string(triangle_clip) + "/X2 Do"}, {plain, box_in_form}},
         {}},
        {"clip_inside_group_restored", placed, {{isolated, "q 0 0 100 100 re W n 10 10 200 3 re f Q 10 40 200 3 re f"}}, {{210, 410, 1306, 1309}}},
        {"clip_outside_box_in_group", placed, {{isolated, "-100 10 200 3 re f 300 10 200 3 re f"}}, {}},
        {"isolated_inside_knockout_leaves_nested_plain_form", placed,
         {{knockout, "/X2 Do"}, {isolated, std::string(triangle_clip) + "/X3 Do"}, {plain, box_in_form}}, {}},
        // A form that restores more states than it saved ends there; one
        // that leaves states saved is closed. The page goes on as before.
        {"extra_restores_in_group", std::string(placed) + "100 997.25 200 3 re f\n", {{isolated, "q 0 0 100 100 re W n Q Q Q 10 10 200 3 re f"}},
         {{100, 300, 649, 652}}},
        {"unclosed_saves_in_group", std::string(placed) + "100 997.25 200 3 re f\n", {{isolated, "q q 0 0 100 100 re W n 10 10 200 3 re f"}},
         {{100, 300, 649, 652}}},
        {"group_left_of_page", "q 1 0 0 1 -100.25 300.25 cm /X1 Do Q\n", {{isolated, "110 10 200 3 re f"}}, {{9, 209, 1336, 1339}}},
        // A group beyond the page's right edge keeps the page's last column.
        {"group_right_of_page", "q 1 0 0 1 1300.25 300.25 cm /X1 Do Q\n", {{isolated, "-1200 10 200 3 re f 0 w -100.25 10.5 m -25.75 10.5 l S"}},
         {{1200, 1274, 1339, 1339}}},
        {"group_below_page", "q 1 0 0 1 200.25 -500.25 cm /X1 Do Q\n", {{isolated, "10 510 200 3 re f"}}, {}},
    };
}

class group_rules : public testing::TestWithParam<group_case> {};

TEST_P(group_rules, are_reported_where_they_lie_on_the_page) {
    const group_case &c = GetParam();
    const capture got = rastertest::render(grouped_page(c.content, c.forms));
    ASSERT_EQ(got.rules.size(), c.expect.size());
    for (std::size_t i = 0; i < c.expect.size(); ++i) {
        const auto &l = got.rules[i];
        const rule &e = c.expect[i];
        EXPECT_DOUBLE_EQ(l.xMin, e.xMin) << i;
        EXPECT_DOUBLE_EQ(l.xMax, e.xMax) << i;
        EXPECT_DOUBLE_EQ(l.yMin, e.yMin) << i;
        EXPECT_DOUBLE_EQ(l.yMax, e.yMax) << i;
        EXPECT_EQ(l.r, e.r) << i;
        EXPECT_EQ(l.g, e.g) << i;
        EXPECT_EQ(l.b, e.b) << i;
    }
    EXPECT_FALSE(got.painted());
}

INSTANTIATE_TEST_SUITE_P(raster, group_rules, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<group_case> &info) { return std::string(info.param.name); });

// Notes, at every fill, the rasteriser and the bitmap it draws on.
class watching_device : public pdf_raster_device {
public:
    struct seen {
        Splash *splash;
        SplashBitmap *bitmap;
        bool soft_mask;
    };
    std::vector<seen> fills;

    void fill(GfxState *state) override {
        fills.push_back({getSplash(), getBitmap(), getSplash()->getSoftMask() != nullptr});
        pdf_raster_device::fill(state);
    }
};

TEST(raster_groups, are_drawn_on_the_page_itself_without_masks) {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    const std::string pdf =
        grouped_page(std::string("100 997.25 200 3 re f /Op gs ") + placed + "/SM gs " + placed,
                     {{isolated, std::string(box_in_form) + "/X2 Do"}, {knockout, std::string(box_in_form) + "/X3 Do"}, {plain, box_in_form}});
    pdf_uline_processor store(1);
    PDFDoc doc(new MemStream(pdf.data(), 0, static_cast<Goffset>(pdf.size()), Object(objNull)));
    ASSERT_TRUE(doc.isOk());
    watching_device raster;
    raster.startDoc(&doc);
    raster.render_page(doc, 1);
    // The page's box, three in groups, three in groups under the soft mask
    // (whose own content is drawn first, in a group of its own).
    ASSERT_EQ(raster.fills.size(), 9u);
    for (const auto &f : raster.fills) {
        EXPECT_EQ(f.splash, raster.fills[0].splash);
        EXPECT_EQ(f.bitmap, raster.fills[0].bitmap);
        EXPECT_FALSE(f.soft_mask);
    }
    EXPECT_EQ(raster.getBitmap(), raster.fills[0].bitmap);
    // The mask's content gives no rule; the boxes give one each.
    EXPECT_EQ(store.lines().size(), 7u);
}

}  // namespace
