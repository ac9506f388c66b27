#include "TextPage.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <UTF.h>
#include <goo/GooString.h>
#include <goo/gmem.h>

#include <algorithm>
#include <cmath>

namespace textlayer {

namespace {

double cappedPageSize(double size) {
    if (!std::isfinite(size) || size < 0) return 0;  // nothing can land on such a page
    return std::min(size, TextPage::maxPageSize);
}

// Glyphs that pass the page clip lie within one page size of the page, and
// so do the baselines of the words they start.
bool baseWithinReach(double base, double pageSide) { return base >= -pageSide && base <= 2 * pageSide; }

// Characters that separate words: the space, and the no-break space and the
// tab that documents put where a space goes.
bool isWordSpace(const Unicode *u, int uLen) {
    return uLen == 1 && (u[0] == 0x20 || u[0] == 0xA0 || u[0] == 0x09);
}

bool isLetter(const char *name) {
    return name && name[0] && !name[1] &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Type 3 fonts carry their size in the glyph widths and the font matrix;
// estimate the visible size from a typical glyph.
double type3FontSize(const Gfx8BitFont *font, double size) {
    int mCode = -1, letterCode = -1, anyCode = -1;
    for (int code = 0; code < 256; ++code) {
        const char *name = font->getCharName(code);
        const double w = font->getWidth(static_cast<unsigned char>(code));
        if (name && name[0] == 'm' && name[1] == '\0') mCode = code;
        if (letterCode < 0 && isLetter(name)) letterCode = code;
        if (anyCode < 0 && name && w > 0) anyCode = code;
    }
    double w;
    if (mCode >= 0 && (w = font->getWidth(static_cast<unsigned char>(mCode))) > 0)
        size *= w * 1.6666666666666667;
    else if (letterCode >= 0 && (w = font->getWidth(static_cast<unsigned char>(letterCode))) > 0)
        size *= w * 2;
    else if (anyCode >= 0 && (w = font->getWidth(static_cast<unsigned char>(anyCode))) > 0)
        size *= w * 2;
    const double *m = font->getFontMatrix();
    if (m[0] != 0) size *= std::fabs(m[3] / m[0]);
    return size;
}

}  // namespace

TextPage::TextPage(bool keepTinyCharsA) : keepTinyChars(keepTinyCharsA) {
    for (auto &p : pools) p = std::make_unique<TextPool>();
}

TextPage::~TextPage() { clear(); }

void TextPage::startPage(const GfxState *state) {
    clear();
    if (state) {
        pageWidth = cappedPageSize(state->getPageWidth());
        pageHeight = cappedPageSize(state->getPageHeight());
    } else {
        pageWidth = pageHeight = 0;
    }
}

void TextPage::clear() {
    delete curWord;
    curWord = nullptr;
    for (auto &p : pools) p = std::make_unique<TextPool>();
    for (TextBlock *b : blocks) delete b;
    blocks.clear();
    nBlocks = 0;
    fontIndex.clear();
    fonts.clear();
    charPos = 0;
    curFont = nullptr;
    curFontSize = 0;
    nest = 0;
    nTinyChars = 0;
    lastCharOverlap = false;
    actualText = ActualTextSpan();
}

void TextPage::updateFont(const GfxState *state) {
    if (!state) return;
    const std::shared_ptr<GfxFont> &gfxFont = state->getFont();
    TextFontInfo *&record = fontIndex[gfxFont];
    if (!record) {
        fonts.push_back(std::make_unique<TextFontInfo>(gfxFont));
        record = fonts.back().get();
    }
    curFont = record;

    curFontSize = state->getTransformedFontSize();
    if (gfxFont && gfxFont->getType() == fontType3)
        curFontSize = type3FontSize(static_cast<const Gfx8BitFont *>(gfxFont.get()), curFontSize);
}

void TextPage::beginWord(const GfxState *state, double x, double y) {
    if (curWord) {
        ++nest;
        return;
    }
    if (!state) return;

    double m[4];
    state->getFontTransMat(&m[0], &m[1], &m[2], &m[3]);
    const GfxFont *gfxFont = state->getFont().get();
    if (gfxFont && gfxFont->getType() == fontType3) {
        const double *f = gfxFont->getFontMatrix();
        const double m0 = f[0] * m[0] + f[1] * m[2];
        const double m1 = f[0] * m[1] + f[1] * m[3];
        const double m2 = f[2] * m[0] + f[3] * m[2];
        const double m3 = f[2] * m[1] + f[3] * m[3];
        m[0] = m0;
        m[1] = m1;
        m[2] = m2;
        m[3] = m3;
    }
    int rot;
    if (std::fabs(m[0] * m[3]) > std::fabs(m[1] * m[2]))
        rot = (m[3] < 0) ? 0 : 2;
    else
        rot = (m[2] > 0) ? 1 : 3;

    curWord = new TextWord(state, rot, x, y, charPos, curFont, curFontSize);
}

void TextPage::addChar(const GfxState *state, double x, double y, double dx, double dy, CharCode c,
                       int nBytes, const Unicode *u, int uLen) {
    if (!state) {
        charPos += nBytes;
        return;
    }
    // Character and word spacing are not part of the glyph.
    double s = state->getCharSpace();
    if (c == 32) s += state->getWordSpace();
    s *= state->getHorizScaling();
    double sdx, sdy;
    state->textTransformDelta(s, 0, &sdx, &sdy);
    dx -= sdx;
    dy -= sdy;

    if (actualText.depth > 0) {
        // Held back until the span ends, which places its text instead.
        ActualTextSpan &span = actualText;
        if (!span.state) {
            // A copy of its own path too: the library's copy shares it otherwise.
            span.state.reset(state->copy(true));
            span.font = curFont;
            span.fontSize = curFontSize;
            span.x0 = x;
            span.y0 = y;
        }
        span.x1 = x + dx;
        span.y1 = y + dy;
        span.nBytes += nBytes;
        return;
    }
    placeChar(state, x, y, dx, dy, nBytes, u, uLen);
}

void TextPage::placeChar(const GfxState *state, double x, double y, double dx, double dy, int nBytes,
                         const Unicode *u, int uLen) {
    double w1, h1, x1, y1;
    state->transformDelta(dx, dy, &w1, &h1);
    state->transform(x, y, &x1, &y1);

    // Degenerate matrices or fonts give geometry no word can hold.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(w1) || !std::isfinite(h1) ||
        !std::isfinite(curFontSize)) {
        charPos += nBytes;
        return;
    }

    if (x1 + w1 < 0 || x1 > pageWidth || y1 + h1 < 0 || y1 > pageHeight || w1 > pageWidth ||
        h1 > pageHeight) {
        charPos += nBytes;
        return;
    }

    if (!keepTinyChars && std::fabs(w1) < 3 && std::fabs(h1) < 3) {
        if (++nTinyChars > maxTinyChars) {
            charPos += nBytes;
            return;
        }
    }

    if (u && isWordSpace(u, uLen)) {
        if (curWord) ++curWord->charLen;
        charPos += nBytes;
        endWord();
        return;
    }

    if (curWord && curWord->len > 0) {
        const double fs = curWord->fontSize;
        const double e = curWord->edge[static_cast<size_t>(curWord->len - 1)];
        double b, sp, delta;
        switch (curWord->rot) {
        case 0:
        default:
            b = y1;
            sp = x1 - curWord->xMax;
            delta = x1 - e;
            break;
        case 1:
            b = x1;
            sp = y1 - curWord->yMax;
            delta = y1 - e;
            break;
        case 2:
            b = y1;
            sp = curWord->xMin - x1;
            delta = e - x1;
            break;
        case 3:
            b = x1;
            sp = curWord->yMin - y1;
            delta = e - y1;
            break;
        }
        const double db = std::fabs(b - curWord->base);
        const bool overlap = std::fabs(delta) < 0.1 * fs && db < 0.2 * fs;
        if (overlap) {
            endWord();
            lastCharOverlap = true;
        } else {
            if (lastCharOverlap || sp < -0.2 * fs || sp > 0.1 * fs || db > 0.5 ||
                curFontSize != fs)
                endWord();
            lastCharOverlap = false;
        }
    } else {
        lastCharOverlap = false;
    }

    if (uLen > 0 && u) {
        // A string that starts far off the page but whose glyphs reach it (a
        // huge text rise) would file its first word at a baseline that no
        // bucket array can span: start that word at the glyph instead.
        if (curWord && curWord->len == 0 &&
            !baseWithinReach(curWord->base, std::max(pageWidth, pageHeight))) {
            delete curWord;
            curWord = nullptr;
        }
        if (!curWord) beginWord(state, x, y);
        const int rot = curWord->rot;
        if ((rot == 0 && w1 < 0) || (rot == 1 && h1 < 0) || (rot == 2 && w1 > 0) ||
            (rot == 3 && h1 > 0)) {
            // Drawn backwards: the word starts at the far end of the glyph.
            endWord();
            beginWord(state, x + dx, y + dy);
            x1 += w1;
            y1 += h1;
            w1 = -w1;
            h1 = -h1;
        }
        w1 /= uLen;
        h1 /= uLen;
        for (int i = 0; i < uLen; ++i)
            curWord->addChar(state, x1 + i * w1, y1 + i * h1, w1, h1, u[i]);
    }

    if (curWord) curWord->charLen += nBytes;
    charPos += nBytes;
}

void TextPage::beginActualText(const GooString *text) {
    if (actualText.depth++ > 0) return;
    actualText.text.clear();
    if (text == nullptr) return;
    Unicode *codes = nullptr;
    const int n = TextStringToUCS4(text->toStr(), &codes);
    if (codes != nullptr) actualText.text.assign(codes, codes + std::max(0, n));
    gfree(codes);
}

void TextPage::endActualText() {
    if (actualText.depth == 0 || --actualText.depth > 0) return;
    ActualTextSpan span = std::move(actualText);
    actualText = ActualTextSpan();
    if (!span.state) return;

    TextFontInfo *const font = curFont;
    const double fontSize = curFontSize;
    curFont = span.font;
    curFontSize = span.fontSize;
    const bool wordWasOpen = curWord != nullptr;
    const int n = static_cast<int>(span.text.size());
    const double dx = n > 0 ? (span.x1 - span.x0) / n : span.x1 - span.x0;
    const double dy = n > 0 ? (span.y1 - span.y0) / n : span.y1 - span.y0;
    if (n == 0) {
        // The glyphs count as drawn (they may end a word) but add nothing.
        placeChar(span.state.get(), span.x0, span.y0, dx, dy, span.nBytes, nullptr, 0);
    } else {
        // Runs of the text between blanks, each placed as one glyph of
        // several codes; the glyphs' bytes go with the first.
        int nBytes = span.nBytes;
        for (int i = 0; i < n;) {
            int end = i + 1;
            const bool blank = isWordSpace(&span.text[static_cast<size_t>(i)], 1);
            while (!blank && end < n && !isWordSpace(&span.text[static_cast<size_t>(end)], 1)) ++end;
            placeChar(span.state.get(), span.x0 + i * dx, span.y0 + i * dy, (end - i) * dx, (end - i) * dy, nBytes,
                      &span.text[static_cast<size_t>(i)], end - i);
            nBytes = 0;
            i = end;
        }
    }
    // The span's strings have ended: its last word ends with them.
    if (!wordWasOpen && curWord != nullptr && nest == 0) endWord();
    curFont = font;
    curFontSize = fontSize;
}

void TextPage::endWord() {
    if (nest > 0) {
        --nest;
        return;
    }
    if (curWord) {
        addWord(curWord);
        curWord = nullptr;
    }
}

void TextPage::addWord(TextWord *word) {
    if (!word) return;
    if (word->len == 0) {
        delete word;
        return;
    }
    pools[word->rot & 3]->addWord(word);
}

}  // namespace textlayer
