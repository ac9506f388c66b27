// Small helpers for the text-layer tests: reading words back out of a page
// and building font dictionaries for fixtures.
#pragma once

#include "TextPage.h"

#include <string>
#include <vector>

namespace texttest {

// The words of one rotation pool in bucket order, each bucket in list order.
inline std::vector<const textlayer::TextWord *> poolWords(const textlayer::TextPage &page, int rot) {
    std::vector<const textlayer::TextWord *> out;
    const textlayer::TextPool &pool = *page.pools[rot];
    for (int idx = pool.minBaseIdx; idx <= pool.maxBaseIdx; ++idx)
        for (const textlayer::TextWord *w = pool.getPool(idx); w; w = w->next) out.push_back(w);
    return out;
}

// Characters as 8-bit text (tests use ASCII).
inline std::string ascii(const std::vector<Unicode> &codes, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += static_cast<char>(codes[static_cast<size_t>(i)]);
    return s;
}
inline std::string ascii(const textlayer::TextWord *w) { return ascii(w->text, w->len); }
inline std::string ascii(const textlayer::TextLine *l) { return ascii(l->text, l->len); }

// The words of a pool joined by "|".
inline std::string joinedWords(const textlayer::TextPage &page, int rot) {
    std::string s;
    for (const textlayer::TextWord *w : poolWords(page, rot)) {
        if (!s.empty()) s += "|";
        s += ascii(w);
    }
    return s;
}

// A simple font dictionary with explicit widths (1/1000 of the size) for
// codes first..first+n-1, optionally with a descriptor.
inline std::string simpleFontDict(const std::string &baseFont, int first,
                                  const std::vector<int> &widths, const std::string &descriptorRef = "",
                                  const std::string &extra = "") {
    std::string w;
    for (int v : widths) w += std::to_string(v) + " ";
    std::string d = "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /FirstChar " +
                    std::to_string(first) + " /LastChar " +
                    std::to_string(first + static_cast<int>(widths.size()) - 1) + " /Widths [" + w +
                    "] /Encoding /WinAnsiEncoding ";
    if (!descriptorRef.empty()) d += "/FontDescriptor " + descriptorRef + " ";
    return d + extra + ">>";
}

inline std::string descriptorDict(const std::string &fontName, int flags, int ascent = 800,
                                  int descent = -200) {
    return "<< /Type /FontDescriptor /FontName /" + fontName + " /Flags " + std::to_string(flags) +
           " /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent " + std::to_string(ascent) +
           " /Descent " + std::to_string(descent) + " /CapHeight 700 /StemV 80 >>";
}

}  // namespace texttest
