#include "TextBlock.h"

#include "TextLine.h"
#include "TextPool.h"
#include "TextWord.h"

namespace textlayer {

TextBlock::TextBlock(TextPage *pageA, int rotA)
    : page(pageA), rot(rotA), xMin(0), xMax(-1), yMin(0), yMax(-1),
      pool(std::make_unique<TextPool>()), lines(nullptr), curLine(nullptr), next(nullptr) {}

TextBlock::~TextBlock() {
    while (lines) {
        TextLine *l = lines->next;
        delete lines;
        lines = l;
    }
}

void TextBlock::addWord(TextWord *word) {
    pool->addWord(word);
    if (xMin > xMax) {
        xMin = word->xMin;
        xMax = word->xMax;
        yMin = word->yMin;
        yMax = word->yMax;
    } else {
        if (word->xMin < xMin) xMin = word->xMin;
        if (word->xMax > xMax) xMax = word->xMax;
        if (word->yMin < yMin) yMin = word->yMin;
        if (word->yMax > yMax) yMax = word->yMax;
    }
}

}  // namespace textlayer
