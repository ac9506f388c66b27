// Documents whose pages cost a converter far more than their text, each
// with the text every sheet must hold:
//   - pages that draw a large JPEG 2000 image (a flat picture, see
//     jpx_codestream.h), one image shared by all;
//   - a page whose inline image declares 100,000 by 100,000 pixels and holds
//     a few bytes;
//   - a page whose content goes on with 64 MiB of junk bytes after its text
//     (every one a syntax error to the library), compressed;
//   - pages that hold a declared-huge inline image and also draw JPEG 2000
//     images in every way a page can reach one: an image of the page, in a
//     form, in a tiling pattern's cell, in a soft mask's group and in an
//     annotation's appearance.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct page_cost_document {
    std::string name;                 // a short file-name-like label
    std::string pdf;
    std::vector<std::string> texts;   // one a page: a text its sheet holds
};

std::vector<page_cost_document> page_cost_documents();

}  // namespace testsupport
