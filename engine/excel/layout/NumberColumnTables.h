// Tables whose cells hold rows. A table ruled by its columns and an outer
// box alone (a header rule, a rule every few rows at most) makes each
// column one cell, whose rows would be joined into one cell text and cut
// by the sheet. Such a table is given up before lines are built, so its
// text is laid out row by row, as if its rules were not there. A cell of
// wrapped text (running words, no column gap) keeps its table.
#pragma once

#include <CharTypes.h>  // Unicode

#include <vector>

namespace textlayer {

class TextWord;

// Digits and the signs numbers are written with: . , % $ + ( ) and the
// minus (hyphen-minus or U+2212).
bool isNumberChar(Unicode u);

// At least as many characters as the cell text gets from the code u: one
// for a byte code, three for a ligature, two for <= and >=, and for any
// other wide code the length of its compatibility decomposition, the most
// a respelling gives. Never fewer, so that a join counted with it is never
// longer than counted; a few codes the sheet writes as one byte ("…",
// "™") count more.
int cellTextChars(Unicode u);

// words: the page's words with a non-zero cell id, any rotation, after the
// cell lookup. A table is given up (the store drops it, its rules held
// again, and its words' cell ids become 0) when one of its cells holds
//   - two or more text rows made only of number characters (each row with
//     a digit);
//   - two consecutive text rows that are rows of a table: both have a
//     column gap (words 1.5 font sizes apart or more, where line building
//     ends a line) and their gaps overlap, or both end in a figure after a
//     label and the figures start or end at one place;
//   - two or more text rows whose joined text would be longer than a label
//     cell holds (255 characters), counted as the sheet joins them, each
//     character by cellTextChars.
// Text rows are the cell's words of one rotation grouped by baseline, a
// word joining the row whose first word's baseline lies within 0.7 of that
// word's font size, as line building joins words.
void giveUpNumberColumnTables(const std::vector<TextWord *> &words);

}  // namespace textlayer
