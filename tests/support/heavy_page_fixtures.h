// Pages whose non-text content is heavy for a rasteriser, each made with
// pdf_writer around the same text and ruled table:
//   - hostile pages that once took minutes: a tiling pattern of a thousandth
//     of a point filling the page, an image mask declared two billion pixels
//     square, an inline image declared 100,000 pixels square, 1,000
//     transparency groups holding a rule of the table again, a thousand
//     finely dashed strokes; each comes with its twin, the plain page;
//   - pages whose table's rules are drawn only inside transparency groups
//     of each kind, 200 of them one after another or nested, with the same
//     twin;
//   - a page drawing one small form XObject very many times;
//   - scanned pages: one photograph (a JPEG given as bytes) per page and a
//     line of text, for timing.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct heavy_page {
    std::string name;   // a short file-name-like label
    std::string pdf;    // the page with its heavy content
    std::string twin;   // the same page without it
};

std::vector<heavy_page> hostile_heavy_pages();
std::vector<heavy_page> transparency_group_pages();

// The plain page that also draws, `count` times, a full-page isolated
// transparency group holding one rule: its table's bottom border again.
std::string grouped_rule_pdf(int count);

// One page drawing a form XObject `drawings` times; the form holds a label
// and a figure in a font of its own resources, so the library makes the
// form's font anew for every drawing. Drawn at one place, or spread over a
// grid of 8 by 60 places, round and round.
std::string repeated_form_pdf(int drawings, bool spread);

// `pages` pages, each the JPEG stretched over a Letter page with a line of
// text below; empty when `jpeg` holds no baseline or progressive frame.
std::string scanned_pdf(int pages, const std::string &jpeg);

}  // namespace testsupport
