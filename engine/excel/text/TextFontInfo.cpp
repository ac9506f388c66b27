/*
 * Copies the font's ascent, descent and output class at construction, so the record needs no
 * reference to the font afterwards.
 */
#include "TextFontInfo.h"

#include <GfxFont.h>

namespace textlayer {

TextFontInfo::TextFontInfo(const std::shared_ptr<GfxFont> &font)
    : hasFont(font != nullptr), ascent(font ? font->getAscent() : 0), descent(font ? font->getDescent() : 0),
      outputClass(classifyOutputFont(font.get())) {}

}  // namespace textlayer
