/*
 * Builds the words of the text layer, either one character at a time as the text pass reports
 * glyphs (first constructor, then addChar) or whole from a string spread evenly over a given box
 * (second constructor), and joins and orders them. The two parallel arrays it keeps are `text`,
 * with one code per character, and `edge`, with len + 1 entries where edge[i] is where character i
 * starts along the reading direction and edge[len] is where the last one ends. The box across the
 * reading direction is fixed when the word is constructed, and along it the box grows with each
 * addChar or merge.
 */
#include "TextWord.h"

#include "OutputFont.h"
#include "TextBox.h"
#include "TextFontInfo.h"
#include "tk_trace.h"

#include <GfxState.h>

#include <cmath>

namespace textlayer {

namespace {
// Character arrays grow by this many entries at a time.
constexpr int charArrayStep = 16;
}  // namespace

// Only the box across the reading direction is set here, from the font's ascent and descent, and
// the extent along it waits for the first addChar. For example, with no font record, size 10,
// rotation 0 and ty = 100, the box is yMin 90.5 and yMax 103.5.
TextWord::TextWord(const GfxState *state, int rotA, double x, double y, int charPosA,
                   TextFontInfo *fontA, double fontSizeA)
    : rot(rotA), xMin(0), xMax(0), yMin(0), yMax(0), base(0), len(0), size(0),
      charPos(charPosA), charLen(0), font(fontA), fontSize(fontSizeA), spaceAfter(false),
      next(nullptr), bold(false), italic(false), symbol(false), colGroupId(0), cellId(0) {
    classify();

    double tx = x, ty = y;
    if (state) state->transform(x, y, &tx, &ty);

    double ascent, descent;  // descent is negative
    if (font && font->hasFont) {
        ascent = font->ascent * fontSize;
        descent = font->descent * fontSize;
    } else {
        ascent = 0.95 * fontSize;
        descent = -0.35 * fontSize;
    }

    switch (rot) {
    case 0:
    default:
        yMin = ty - ascent;
        yMax = ty - descent;
        base = ty;
        break;
    case 1:
        xMin = tx + descent;
        xMax = tx + ascent;
        base = tx;
        break;
    case 2:
        yMin = ty + descent;
        yMax = ty + ascent;
        base = ty;
        break;
    case 3:
        xMin = tx - ascent;
        xMax = tx - descent;
        base = tx;
        break;
    }
    // A font without height still gets a box one point tall.
    if (rot == 0 || rot == 2) {
        if (yMin == yMax) {
            yMin = ty;
            yMax = ty + 1;
        }
    } else if (xMin == xMax) {
        xMin = tx;
        xMax = tx + 1;
    }
}

// The n codes share the span from start to end evenly, so four characters over xMin 0 to xMax 8
// get edges 0, 2, 4, 6 and 8; with n = 0 only edge[0] = end is set.
TextWord::TextWord(int rotA, double xMinA, double xMaxA, double yMinA, double yMaxA, double baseA,
                   double fontSizeA, const std::u32string &chars, TextFontInfo *fontA,
                   int charPosA)
    : rot(rotA), xMin(xMinA), xMax(xMaxA), yMin(yMinA), yMax(yMaxA), base(baseA), len(0),
      size(0), charPos(charPosA), charLen(0), font(fontA), fontSize(fontSizeA),
      spaceAfter(false), next(nullptr), bold(false), italic(false), symbol(false), colGroupId(0),
      cellId(0) {
    classify();
    const int n = static_cast<int>(chars.size());
    grow(n);
    double start, end;
    switch (rot) {
    case 1: start = yMin; end = yMax; break;
    case 2: start = xMax; end = xMin; break;
    case 3: start = yMax; end = yMin; break;
    default: start = xMin; end = xMax; break;
    }
    for (int i = 0; i < n; ++i) {
        text[static_cast<size_t>(i)] = static_cast<Unicode>(chars[static_cast<size_t>(i)]);
        edge[static_cast<size_t>(i)] = start + (end - start) * i / n;
    }
    edge[static_cast<size_t>(n)] = end;
    len = n;
    charLen = n;
}

void TextWord::classify() {
    static const OutputFontClass plain = classifyOutputFont(nullptr);
    const OutputFontClass &c = font ? font->outputClass : plain;
    fontCode = c.fontCode;
    bold = c.bold;
    italic = c.italic;
    symbol = c.symbol;
}

// `edge` is kept one entry longer than `text` so that edge[size] can hold the end of the last
// character.
void TextWord::grow(int newSize) {
    size = newSize;
    text.resize(static_cast<size_t>(size));
    edge.resize(static_cast<size_t>(size) + 1);
}

void TextWord::addChar(const GfxState *, double x, double y, double dx, double dy, Unicode u) {
    tk_trace(1, "TextWord::addChar(x=%lg, y=%lg, y_base=%f, c='%c', c16='%x%x') ", x, y, base,
             static_cast<int>(u & 0xff), (u >> 8), (u & 0xff));
    if (len == size) grow(size + charArrayStep);
    const size_t i = static_cast<size_t>(len);
    text[i] = u;
    switch (rot) {
    case 0:
    default:
        // The first character fixes the near edge, and every character moves the far edge to the
        // end of its advance; for rotations 2 and 3 the advance is negative, so that far edge is
        // the minimum.
        if (len == 0) xMin = x;
        edge[i] = x;
        edge[i + 1] = x + dx;
        xMax = x + dx;
        break;
    case 1:
        if (len == 0) yMin = y;
        edge[i] = y;
        edge[i + 1] = y + dy;
        yMax = y + dy;
        break;
    case 2:
        if (len == 0) xMax = x;
        edge[i] = x;
        edge[i + 1] = x + dx;
        xMin = x + dx;
        break;
    case 3:
        if (len == 0) yMax = y;
        edge[i] = y;
        edge[i + 1] = y + dy;
        yMin = y + dy;
        break;
    }
    ++len;
}

void TextWord::merge(const TextWord *other) {
    tk_trace(1, "TextWord::merge");
    widenBox(*this, *other);
    const int n = other->len;
    // The arrays grow to exactly the combined length, with no step margin.
    if (len + n > size) grow(len + n);
    for (int i = 0; i < n; ++i) {
        text[static_cast<size_t>(len + i)] = other->text[static_cast<size_t>(i)];
        edge[static_cast<size_t>(len + i)] = other->edge[static_cast<size_t>(i)];
    }
    // The other word's closing edge becomes this word's new end.
    edge[static_cast<size_t>(len + n)] = other->edge[static_cast<size_t>(n)];
    len += n;
    charLen += other->charLen;
}

int TextWord::primaryCmp(const TextWord *other) const {
    return signOf(primaryStartDiff(rot, *this, *other));
}

// This is the gap from this word's far edge to the other's near edge along this word's reading
// direction: with rotation 0, xMax 50 and another xMin of 53, it returns 3, and it is negative
// when the two overlap.
double TextWord::primaryDelta(const TextWord *other) const {
    switch (rot) {
    case 0:
    default: return other->xMin - xMax;
    case 1: return other->yMin - yMax;
    case 2: return xMin - other->xMax;
    case 3: return yMin - other->yMax;
    }
}

// When the xMin values are within 0.1 point of each other, yMin decides instead.
int TextWord::cmpXMinYMin(const TextWord *a, const TextWord *b) {
    double d = a->xMin - b->xMin;
    if (std::fabs(d) < 0.1) d = a->yMin - b->yMin;
    return signOf(d);
}

}  // namespace textlayer
