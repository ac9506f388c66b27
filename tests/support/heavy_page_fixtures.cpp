#include "heavy_page_fixtures.h"

#include "driver_fixtures.h"
#include "pdf_writer.h"

#include <cstddef>

namespace testsupport {

namespace {

ruled_table page_table() {
    ruled_table t;
    t.top = 150;
    t.cells = {{"Region", "Units", "Total"}, {"North", "12", "340.50"}, {"South", "7", "98.25"}};
    return t;
}

std::string page_text() {
    return text_lines_content({"Quarterly figures"}, 110) + ruled_table_content(page_table()) +
           text_lines_content({"Figures are unaudited."}, 260);
}

std::string num(double v) { return std::to_string(v); }

// One page: `before` and `after` around the text; `resources` adds the
// objects they need to the writer and returns the page's resource entries.
template <typename Resources>
std::string page(const std::string &before, const std::string &after, Resources resources) {
    pdf_writer w;
    pdf_page p;
    p.content = before + page_text() + after;
    p.fonts["F1"] = "Helvetica";
    p.extra_resources = resources(w);
    w.add_page(p);
    return w.bytes();
}

std::string no_resources(pdf_writer &) { return ""; }

const char *isolated_group = "/S /Transparency /I true";

// The page of page_text() whose table's rules are drawn only inside
// full-page forms that are transparency groups, the page drawing form /F1
// with `draw`. A chain of `depth` forms: each draws the rules and then the
// next, whose /Group entries come next in `groups` (taken round). The page
// names two graphics states: /Op, an opacity below 1, under which any form
// is a group, and /SM, a soft mask whose own content holds a rule that
// would split the table's first row if it counted.
std::string grouped_rules_page(const std::vector<std::string> &groups, const std::string &draw, int depth = 1) {
    const ruled_table t = page_table();
    pdf_writer w;
    int next = 0;   // the forms are written innermost first
    for (int level = depth - 1; level >= 0; --level) {
        std::string content = ruled_table_rules(t), names;
        if (next) {
            content += "/F1 Do\n";
            names = "/XObject << /F1 " + std::to_string(next) + " 0 R >>";
        }
        next = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << " + groups[level % groups.size()] + " >> /Resources << " +
                                names + " >>",
                            content);
    }
    const int mask = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS /DeviceGray >> /Resources << >>",
                                  "1 g 0 0 612 792 re f 0 g 0 w 72 630 m 432 630 l S");
    pdf_page p;
    p.content = text_lines_content({"Quarterly figures"}, 110) + ruled_table_cells(t) + text_lines_content({"Figures are unaudited."}, 260) + draw;
    p.fonts["F1"] = "Helvetica";
    p.extra_resources = "/XObject << /F1 " + std::to_string(next) + " 0 R >> /ExtGState << /Op << /ca 0.9 /CA 0.9 >> /SM << /SMask << /S /Luminosity /G " +
                        std::to_string(mask) + " 0 R >> >> >>";
    w.add_page(p);
    return w.bytes();
}

std::string repeated(const std::string &s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

}  // namespace

std::string grouped_rule_pdf(int count) {
    const ruled_table t = page_table();
    const double y = 792 - t.top - t.cells.size() * t.cell_height;
    const std::string rule = "0 w 0 G " + num(t.left) + " " + num(y) + " m " + num(t.left + t.cells[0].size() * t.cell_width) + " " + num(y) + " l S";
    return page("", repeated("/G1 Do\n", count), [&](pdf_writer &w) {
        const int form = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << " + std::string(isolated_group) + " >> /Resources << >>", rule);
        return "/XObject << /G1 " + std::to_string(form) + " 0 R >>";
    });
}

std::vector<heavy_page> transparency_group_pages() {
    const std::string twin = page("", "", no_resources);
    return {
        {"groups-plain", grouped_rules_page({"/S /Transparency"}, repeated("q /Op gs /F1 Do Q\n", 200)), twin},
        {"groups-isolated", grouped_rules_page({isolated_group}, repeated("/F1 Do\n", 200)), twin},
        {"groups-knockout", grouped_rules_page({"/S /Transparency /K true"}, repeated("/F1 Do\n", 200)), twin},
        {"groups-soft-masked", grouped_rules_page({"/S /Transparency"}, repeated("q /SM gs /F1 Do Q\n", 200)), twin},
        // The library draws forms nested at most 100 deep; each of those
        // draws the rules too.
        {"groups-nested", grouped_rules_page({isolated_group, "/S /Transparency /K true", "/S /Transparency"}, "/F1 Do\n", 200), twin},
    };
}

std::vector<heavy_page> hostile_heavy_pages() {
    const std::string twin = page("", "", no_resources);
    std::vector<heavy_page> pages;
    // Tiles a thousandth of a point apart: 612,000 by 792,000 of them.
    pages.push_back({"tiny-tiles",
                     page("q /Pattern cs /P1 scn 0 0 612 792 re f Q\n", "",
                          [](pdf_writer &w) {
                              const int pat = w.add_stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0.001 0.001] "
                                                           "/XStep 0.001 /YStep 0.001 /Resources << >>",
                                                           "0 0 0.0005 0.0005 re f");
                              return "/Pattern << /P1 " + std::to_string(pat) + " 0 R >>";
                          }),
                     twin});
    // Stencil masks of 2,000,000,000 x 2,000,000,000 pixels and a few bytes:
    // an image object, and an inline one, which comes last since its
    // declared data would run on to the end of the content.
    pages.push_back({"giant-mask",
                     page("q 612 0 0 792 0 0 cm 0.5 g /Im1 Do Q\n",
                          "q 612 0 0 792 0 0 cm BI /IM true /W 2000000000 /H 2000000000 ID \x55\xaa\x55\xaa EI Q\n",
                          [](pdf_writer &w) {
                              const int mask = w.add_stream("/Type /XObject /Subtype /Image /ImageMask true /Width 2000000000 /Height 2000000000",
                                                            std::string("\x00\xff\x00\xff\x55\xaa\x55\xaa", 8));
                              return "/XObject << /Im1 " + std::to_string(mask) + " 0 R >>";
                          }),
                     twin});
    // An inline image of 100,000 x 100,000 gray pixels and four bytes, last
    // for the same reason.
    pages.push_back({"giant-inline-image",
                     page("", "q 612 0 0 792 0 0 cm BI /W 100000 /H 100000 /CS /G /BPC 8 ID \x80\x40\x20\x10 EI Q\n", no_resources), twin});
    // 1,000 full-page isolated groups, each holding one rule; each once got
    // a page-sized bitmap of its own.
    pages.push_back({"groups-1000", grouped_rule_pdf(1000), twin});
    // Dashed strokes beside the table, none a rule, that were cut into tens
    // of thousands of dashes each: hairlines running far beyond the page
    // under a pattern too fine for rules, and slanted wide strokes.
    std::string dashed = "q 0 w [0.5 0.5] 0 d\n";
    for (int i = 0; i < 500; ++i) dashed += num(450 + i * 0.3) + " -20000 m " + num(450 + i * 0.3) + " 20000 l S\n";
    dashed += "1 w [0.02 0.02] 0 d\n";
    for (int i = 0; i < 500; ++i) dashed += "450 50 m " + num(460 + i * 0.28) + " 750 l S\n";
    pages.push_back({"dashed-strokes", page(dashed + "Q\n", "", no_resources), twin});
    return pages;
}

std::string repeated_form_pdf(int drawings, bool spread) {
    pdf_writer w;
    const int font = w.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string font_ref = std::to_string(font) + " 0 R";
    const int form = w.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 " + font_ref + " >> >>",
                                  "BT /F1 10 Tf 40 740 Td (Total 12.50) Tj ET");
    pdf_page p;
    for (int i = 0; i < drawings; ++i) {
        if (!spread) {
            p.content += "/Fm1 Do\n";
            continue;
        }
        p.content += "q 1 0 0 1 " + std::to_string(i % 8 * 70) + " " + std::to_string(-(i / 8 % 60) * 11) + " cm /Fm1 Do Q\n";
    }
    p.extra_resources = "/XObject << /Fm1 " + std::to_string(form) + " 0 R >>";
    w.add_page(p);
    return w.bytes();
}

namespace {

// Width, height and components of a JPEG's first frame; false without one.
bool jpeg_frame(const std::string &jpeg, int &width, int &height, int &components) {
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8) return false;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    std::size_t i = 2;
    while (i + 9 < jpeg.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        const std::size_t length = static_cast<std::size_t>(byte(i + 2)) << 8 | byte(i + 3);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            height = byte(i + 5) << 8 | byte(i + 6);
            width = byte(i + 7) << 8 | byte(i + 8);
            components = byte(i + 9);
            return width > 0 && height > 0 && (components == 1 || components == 3);
        }
        i += 2 + length;
    }
    return false;
}

}  // namespace

std::string scanned_pdf(int pages, const std::string &jpeg) {
    int width = 0, height = 0, components = 0;
    if (!jpeg_frame(jpeg, width, height, components)) return "";
    pdf_writer w;
    const int image = w.add_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " + std::to_string(height) +
                                       " /ColorSpace /" + (components == 3 ? "DeviceRGB" : "DeviceGray") +
                                       " /BitsPerComponent 8 /Filter /DCTDecode",
                                   jpeg);
    for (int n = 1; n <= pages; ++n) {
        pdf_page p;
        p.content = "q 612 0 0 792 0 0 cm /Scan Do Q\n" +
                    text_lines_content({"Scanned page " + std::to_string(n) + " of the archive"}, 770);
        p.fonts["F1"] = "Helvetica";
        p.extra_resources = "/XObject << /Scan " + std::to_string(image) + " 0 R >>";
        w.add_page(p);
    }
    return w.bytes();
}

}  // namespace testsupport
