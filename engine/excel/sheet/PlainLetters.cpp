#include "PlainLetters.h"

namespace textlayer {

namespace {

constexpr char32_t rowLength = 32;

struct LetterRow {
    char32_t first;                   // code of the row's first letter
    char32_t letters[rowLength + 1];  // the plain letters, '-' for none
};

// Rows of 32 codes. Each letter is the first of its canonical decomposition
// that code page 1252 holds, taken from the Unicode character database; the
// nine stroked and dotless letters without a decomposition are the base
// letters they read as. Letters that code page 1252 holds are '-' (they are
// written as themselves before this table is asked); rows without any plain
// letter are left out.
const LetterRow letterRows[] = {
    {0x0100, U"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"},
    {0x0120, U"GgGgHhHhIiIiIiIiIi--JjKk-LlLlLl-"},
    {0x0140, U"-LlNnNnNn---OoOoOo--RrRrRrSsSsSs"},
    {0x0160, U"--TtTtTtUuUuUuUuUuUuWwYy-ZzZz---"},
    {0x01A0, U"Oo-------------Uu---------------"},
    {0x01C0, U"-------------AaIiOoUuÜüÜüÜüÜü-Ää"},
    {0x01E0, U"AaÆæ--GgKkOoOo--j---Gg--NnÅåÆæØø"},
    {0x0200, U"AaAaEeEeIiIiOoOoRrRrUuUuSsTt--Hh"},
    {0x0220, U"------AaEeÖöÕõOoOoYy------------"},
    {0x1E00, U"AaBbBbBbÇçDdDdDdDdDdEeEeEeEeEeFf"},
    {0x1E20, U"GgHhHhHhHhHhIiÏïKkKkKkLlLlLlLlMm"},
    {0x1E40, U"MmMmNnNnNnNnÕõÕõOoOoPpPpRrRrRrRr"},
    {0x1E60, U"SsSsSsŠšSsTtTtTtTtUuUuUuUuUuVvVv"},
    {0x1E80, U"WwWwWwWwWwXxXxYyZzZzZzhtwy------"},
    {0x1EA0, U"AaAaÂâÂâÂâÂâAaAaAaAaAaAaEeEeEeÊê"},
    {0x1EC0, U"ÊêÊêÊêEeIiIiOoOoÔôÔôÔôÔôOoOoOoOo"},
    {0x1EE0, U"OoOoUuUuUuUuUuUuUuYyYyYyYy------"},
};

}  // namespace

char32_t plainLetter(char32_t code) {
    for (const LetterRow &row : letterRows) {
        if (code < row.first) break;
        if (code - row.first < rowLength) {
            const char32_t letter = row.letters[code - row.first];
            return letter == U'-' ? 0 : letter;
        }
    }
    return 0;
}

}  // namespace textlayer
