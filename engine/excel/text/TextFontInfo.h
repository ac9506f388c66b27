// One record per distinct PDF font used on a page. The page's font list owns
// the records; words and the page only point at them, and two words share a
// font exactly when their TextFontInfo pointers are equal.
//
// A record holds what the words take from its font, read when the record is
// made: the library frees a form XObject's fonts after each drawing of the
// form, and a page that draws a form many times must not keep one font
// alive per drawing. The page tells fonts apart (TextPage::updateFont).
#pragma once

#include "OutputFont.h"

#include <memory>

class GfxFont;

namespace textlayer {

class TextFontInfo {
public:
    // A null font is allowed: words in it get the default box and class.
    explicit TextFontInfo(const std::shared_ptr<GfxFont> &font);
    TextFontInfo(const TextFontInfo &) = delete;
    TextFontInfo &operator=(const TextFontInfo &) = delete;

    bool hasFont;                 // made for a font, not for the null font
    double ascent, descent;       // the font's, for a size of 1 (descent negative); 0 without a font
    OutputFontClass outputClass;  // worksheet font family and marks
};

}  // namespace textlayer
