// The plain spelling of Latin letters that code page 1252 lacks (Polish,
// Czech, Hungarian, Romanian, Vietnamese and the like), so that cell text
// keeps "Wrocław" readable as "Wroclaw" rather than losing the letter.
#pragma once

namespace textlayer {

// The letter code is written as in cell text: for a letter of Latin
// Extended-A, Latin Extended-B or Latin Extended Additional, the first letter
// of its canonical decomposition that code page 1252 holds (ń -> n, ǖ -> ü,
// ế -> ê); for ł Ł đ Đ ħ Ħ ı ŧ Ŧ, which decompose to nothing, the base letter.
// 0 for every other code, letters code page 1252 holds itself included.
char32_t plainLetter(char32_t code);

}  // namespace textlayer
