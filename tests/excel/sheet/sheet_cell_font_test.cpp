// The font calls a cell receives from a line, in their order.
#include "TextLine.h"
#include "TextPage.h"
#include "TextWord.h"

#include "xls_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using textlayer::TextLine;
using textlayer::TextPage;
using textlayer::TextWord;

// A cell that only records the setters called on it.
class RecordingCell : public xls_cell {
public:
    // Built with zero arguments and a null pointer; it yields no record and a size of 0, so it
    // only collects calls.
    RecordingCell() : xls_cell(0, 0, nullptr) {}
    std::uint32_t record_size() const override { return 0; }
    std::unique_ptr<xls_biff_record> make_record() const override { return nullptr; }

    // Every setter appends one string, so the vector keeps both the calls and their order.
    void set_font_height(std::uint16_t twips) override { calls.push_back("height " + std::to_string(twips)); }
    void set_font_name(std::string name) override { calls.push_back("name " + name); }
    void set_font_weight(int code) override { calls.push_back("weight " + std::to_string(code)); }
    void set_font_italic(std::uint8_t on) override { calls.push_back("italic " + std::to_string(on)); }
    void set_valign(int code) override { calls.push_back("valign " + std::to_string(code)); }
    void set_halign(int code) override { calls.push_back("halign " + std::to_string(code)); }

    std::vector<std::string> calls;
};

// `code` is the word's font code and `symbol` marks a symbol word such as a bullet.
struct WordSpec {
    std::u32string text;
    double size;
    const char *code;
    bool bold, italic;
    bool symbol = false;
};

// Lays the words out 5 points per character with 5-point gaps, box 90 to 102 on baseline 100, then
// coalesces the line.
std::unique_ptr<TextLine> lineOf(const std::vector<WordSpec> &words) {
    auto line = std::make_unique<TextLine>(nullptr, 0, 100);
    double x = 10;
    for (const WordSpec &s : words) {
        const double w = 5.0 * s.text.size();
        auto *word = new TextWord(0, x, x + w, 90, 102, 100, s.size, s.text);
        word->fontCode = s.code;
        word->bold = s.bold;
        word->italic = s.italic;
        word->symbol = s.symbol;
        line->addWord(word);
        x += w + 5;
    }
    line->coalesce();
    return line;
}

// Heights are in twips, 20 per point: 12 gives 240 and 10.49 gives 209.8, truncated to 209;
// equal-length words of 10 and 14 average to 12, while 1 character of 10 and 3 of 14 give (10 +
// 42) / 4 = 13, so 260; tiny and huge sizes are held to 20 and 8180.
TEST(CellFont, CallsInOrderFromTheFirstWord) {
    struct Case {
        const char *what;
        std::vector<WordSpec> words;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"plain Arial", {{U"ab", 12, "f10", false, false}}, {"height 240", "name Arial", "valign 0"}},
        {"bold and italic", {{U"ab", 12, "f20", true, true}},
         {"height 240", "name Times New Roman", "weight 0", "italic 1", "valign 0"}},
        {"no name for f12, height truncated", {{U"ab", 10.49, "f12", true, false}},
         {"height 209", "weight 0", "valign 0"}},
        {"f11, f22 and f50 keep the default name", {{U"ab", 10, "f50", false, true}},
         {"height 200", "italic 1", "valign 0"}},
        {"later words decide nothing but the height",
         {{U"ab", 10, "f30", false, false}, {U"cd", 14, "f20", true, true}},
         {"height 240", "name Courier New", "valign 0"}},
        {"character-weighted height", {{U"a", 10, "f60", false, false}, {U"bcd", 14, "f10", false, false}},
         {"height 260", "name Impact", "valign 0"}},
        {"a symbol bullet leaves the font to the first word after it",
         {{U"\u2022", 12, "f40", false, false, true}, {U"ensure", 12, "f10", false, false}},
         {"height 240", "name Arial", "valign 0"}},
        {"so do dingbats, also before bold italic text",
         {{U"\u2714", 10, "f10", false, false, true}, {U"ok", 10, "f20", true, true}},
         {"height 200", "name Times New Roman", "weight 0", "italic 1", "valign 0"}},
        {"a line of symbols only keeps the default font",
         {{U"ab", 12, "f40", true, true, true}, {U"c", 12, "f40", false, false, true}},
         {"height 240", "valign 0"}},
        {"tiny text gets the smallest size a reader takes", {{U"ab", 0.00001, "f10", false, false}},
         {"height 20", "name Arial", "valign 0"}},
        {"huge text gets the largest", {{U"ab", 1000, "f10", false, false}},
         {"height 8180", "name Arial", "valign 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto line = lineOf(c.words);
        RecordingCell cell;
        // `setCellFont` is static and takes the line and the cell as raw pointers.
        TextPage::setCellFont(line.get(), &cell);
        EXPECT_EQ(cell.calls, c.calls);
    }
}

// A null line and a line with no words make no calls; a null cell must be tolerated without a
// crash.
TEST(CellFont, NothingWithoutCellLineOrCharacters) {
    RecordingCell cell;
    TextPage::setCellFont(nullptr, &cell);
    TextLine empty(nullptr, 0, 100);
    TextPage::setCellFont(&empty, &cell);
    EXPECT_TRUE(cell.calls.empty());
    auto line = lineOf({{U"ab", 12, "f10", false, false}});
    TextPage::setCellFont(line.get(), nullptr);  // must not crash
}

}  // namespace
