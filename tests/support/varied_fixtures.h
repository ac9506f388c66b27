// Documents of varied pages for comparing two builds of the engine page by
// page: ruled tables (hairlines, thin boxes, wide strokes, dashes, colours in
// several colour spaces, spans), unruled tables and text, under clips, in
// forms and transparency groups, with soft masks, tiling and shading
// patterns, images of every kind (inline ones too), Type 3 text,
// annotations, rotated, cropped and oversized pages. The same seed gives the
// same bytes on every run.
#pragma once

#include <string>

namespace testsupport {

// A document of `pages` pages drawn from `seed`.
std::string varied_pdf(unsigned seed, int pages);

}  // namespace testsupport
