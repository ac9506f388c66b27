// One record per distinct PDF font used on a page. The page's font list owns
// the records; words and the page only point at them, and two words share a
// font exactly when their TextFontInfo pointers are equal.
#pragma once

#include "OutputFont.h"

#include <memory>

class GfxFont;

namespace textlayer {

class TextFontInfo {
public:
    // Keeps the library font alive for the page, so a font freed by a form
    // XObject cannot be re-allocated at the same address and be mistaken for
    // this one. A null font is allowed. The font is classified here, once
    // for all the words in it.
    explicit TextFontInfo(std::shared_ptr<GfxFont> font)
        : gfxFont(std::move(font)), outputClass(classifyOutputFont(gfxFont.get())) {}
    TextFontInfo(const TextFontInfo &) = delete;
    TextFontInfo &operator=(const TextFontInfo &) = delete;

    GfxFont *getGfxFont() const { return gfxFont.get(); }

    std::shared_ptr<GfxFont> gfxFont;  // may be null
    OutputFontClass outputClass;       // what gfxFont becomes in the workbook
};

}  // namespace textlayer
