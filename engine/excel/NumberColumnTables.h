// Tables whose cells hold columns of numbers. A table ruled by its columns
// and an outer box alone makes each column one cell, whose numbers would be
// joined into one cell text (and cut by the sheet). Such a table is given
// up before lines are built, so its text is laid out row by row, as if its
// rules were not there.
#pragma once

#include <CharTypes.h>  // Unicode

#include <vector>

namespace textlayer {

class TextWord;

// Digits and the signs numbers are written with: . , % $ + ( ) and the
// minus (hyphen-minus or U+2212).
bool isNumberChar(Unicode u);

// words: the page's words with a non-zero cell id, any rotation, after the
// cell lookup. A table one of whose cells holds two or more text rows made
// only of number characters (each row with a digit) is given up: the store
// drops it (its rules held again) and its words' cell ids become 0. Text
// rows are the cell's words of one rotation grouped by baseline, a word
// joining the row whose first word's baseline lies within 0.7 of that
// word's font size, as line building joins words.
void giveUpNumberColumnTables(const std::vector<TextWord *> &words);

}  // namespace textlayer
