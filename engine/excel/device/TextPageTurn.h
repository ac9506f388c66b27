// How far a page must be turned for its text to read upright, judged from
// the words of its text pass.
//
// A page reads sideways when more than half of its characters lie in words
// of rotation 1 (reading downwards) or 3 (reading upwards): a wide table
// printed across a portrait page, or a page turned by /Rotate. Such a page is
// laid out as a reader would turn it; a page that mostly reads upright stays
// as it is, its few vertical words included.
#pragma once

namespace textlayer {

class TextPage;

// The rotation, in degrees clockwise as the PDF library takes it, to add to
// the rendering of `page` so that its text reads in rotation 0: 270 when
// most of it reads downwards, 90 when upwards (the more frequent of the two
// when both occur), 0 when the page does not read sideways or has no text.
int uprightTurn(const TextPage &page);

}  // namespace textlayer
