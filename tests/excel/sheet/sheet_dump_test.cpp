// Pages of real PDFs written as worksheets, read back with xlrd.
#include "sheet_test_util.h"

#include "CellNumber.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using sheettest::Converted;
using sheettest::convert;
using sheettest::pagePdf;
using sheettest::Rule;
using sheettest::textAt;

std::string show(const Converted &c) { return c.ok ? c.sheet().dump() : c.complaint; }

TEST(SheetDump, PlainParagraphOneRowPerLine) {
    const char *lines[] = {"The quick brown fox", "jumps over the lazy", "dog and runs away", "into the woods"};
    std::string content;
    for (int i = 0; i < 4; ++i) content += textAt(72, 700 - 14 * i, lines[i]);
    const Converted c = convert(pagePdf(content));
    ASSERT_TRUE(c.ok) << c.complaint;
    EXPECT_EQ(c.sheet()["name"], "Page_1");
    for (int i = 0; i < 4; ++i) {
        const auto cell = c.cell(i, 0);
        ASSERT_FALSE(cell.is_null()) << "row " << i << ": " << show(c);
        EXPECT_EQ(cell["type"], "text");
        EXPECT_EQ(cell["value"], lines[i]);
        EXPECT_EQ(c.xfOf(cell)["hor_align"], 1);
        EXPECT_EQ(c.xfOf(cell)["vert_align"], 0);
        const auto font = c.fontOf(cell);
        EXPECT_EQ(font["name"], "Arial");
        EXPECT_EQ(font["height"], 240);
    }
    EXPECT_EQ(c.sheet()["cells"].size(), 4u) << show(c);
    EXPECT_TRUE(c.sheet()["merged"].empty());
    EXPECT_TRUE(c.printed.empty()) << c.printed;
}

// A two-column layout stepping down three rows is written as a grid, one of
// six as runs of lines; both put each column's lines in its own worksheet
// column, row by row.
TEST(SheetDump, TwoColumnsSideBySide) {
    for (int rows : {3, 6}) {
        std::string content;
        for (int i = 0; i < rows; ++i) {
            content += textAt(72, 700 - 14 * i, "Left line " + std::to_string(i + 1));
            content += textAt(330, 700 - 14 * i, "Right line " + std::to_string(i + 1));
        }
        const Converted c = convert(pagePdf(content));
        ASSERT_TRUE(c.ok) << c.complaint;
        for (int i = 0; i < rows; ++i) {
            const auto left = c.cell(i, 0), right = c.cell(i, 1);
            ASSERT_FALSE(left.is_null()) << rows << " rows, row " << i << ": " << show(c);
            ASSERT_FALSE(right.is_null()) << rows << " rows, row " << i << ": " << show(c);
            EXPECT_EQ(left["value"].get<std::string>().substr(0, 11), "Left line " + std::to_string(i + 1));
            EXPECT_EQ(right["value"].get<std::string>().substr(0, 12), "Right line " + std::to_string(i + 1));
        }
        EXPECT_EQ(c.sheet()["cells"].size(), 2u * rows) << show(c);
        // The left column runs from the left margin to the right column.
        EXPECT_EQ(c.sheet()["cols"]["0"]["width"], static_cast<int>((330 - 72) * 0.3 + 0.5) * 256);
    }
}

// A numbers column: single words that read wholly as decimal numbers become
// numbers; everything else, however numeric it looks, stays text.
TEST(SheetDump, NumbersColumn) {
    struct Case {
        const char *text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"42", true, 42},          {"-17", true, -17},       {"3.25", true, 3.25},
        {"-0.5", true, -0.5},      {"1234567", true, 1234567}, {"12.50", true, 12.5},
        {"1d3", true, 1000},       {"1,234", false, 0},      {"1,234.50", false, 0},
        {"12,5", false, 0},        {"0x1A", false, 0},       {"12%", false, 0},
        {"$40", false, 0},         {"12.50 kg", false, 0},   {"inf", false, 0},
    };
    std::string content;
    int i = 0;
    for (const Case &k : cases) content += textAt(72, 740 - 16 * i++, k.text);
    const Converted c = convert(pagePdf(content));
    ASSERT_TRUE(c.ok) << c.complaint;
    i = 0;
    for (const Case &k : cases) {
        const auto cell = c.cell(i++, 0);
        ASSERT_FALSE(cell.is_null()) << k.text << ": " << show(c);
        if (k.number) {
            EXPECT_EQ(cell["type"], "number") << k.text;
            EXPECT_DOUBLE_EQ(cell["value"].get<double>(), k.value) << k.text;
        } else {
            EXPECT_EQ(cell["type"], "text") << k.text;
            EXPECT_EQ(cell["value"], k.text);
        }
    }
}

// The output font codes of the common families, with bold and italics from
// the font names; only a line's first word decides.
TEST(SheetDump, FontsOfTheCommonFamilies) {
    struct Case {
        const char *font;
        const char *name;
        int weight;
        bool italic;
    };
    const Case cases[] = {
        {"Helvetica", "Arial", 400, false},
        {"Helvetica-Bold", "Arial", 700, false},
        {"Helvetica-Oblique", "Arial", 400, true},
        {"Times-Roman", "Times New Roman", 400, false},
        {"Times-BoldItalic", "Times New Roman", 700, true},
        {"Courier", "Courier New", 400, false},
        {"Courier-Bold", "Courier New", 700, false},
    };
    std::map<std::string, std::string> fonts;
    std::string content;
    int i = 0;
    for (const Case &k : cases) {
        const std::string res = "F" + std::to_string(i + 1);
        fonts[res] = k.font;
        content += textAt(72, 700 - 20 * i, std::string("Sample ") + k.font, 10, res);
        ++i;
    }
    // A bold word later in a plain line does not make the cell bold.
    fonts["F9"] = "Helvetica-Bold";
    content += "BT /F1 10 Tf 72 500 Td (Plain then) Tj /F9 10 Tf ( bold) Tj ET\n";
    const Converted c = convert(pagePdf(content, fonts));
    ASSERT_TRUE(c.ok) << c.complaint;
    i = 0;
    for (const Case &k : cases) {
        const auto cell = c.cell(i++, 0);
        ASSERT_FALSE(cell.is_null()) << k.font << ": " << show(c);
        EXPECT_EQ(cell["value"], std::string("Sample ") + k.font);
        const auto font = c.fontOf(cell);
        EXPECT_EQ(font["name"], k.name) << k.font;
        EXPECT_EQ(font["weight"], k.weight) << k.font;
        EXPECT_EQ(font["italic"], k.italic) << k.font;
        EXPECT_EQ(font["height"], 200) << k.font;
    }
    const auto mixed = c.cell(i, 0);
    ASSERT_FALSE(mixed.is_null()) << show(c);
    EXPECT_EQ(mixed["value"], "Plain then bold");
    EXPECT_EQ(c.fontOf(mixed)["weight"], 400);
}

// A bullet from the Symbol font before Helvetica text: the cell's font is
// the text's, since readers would draw its letters in Symbol's Greek. A
// line of symbols only keeps the workbook's default font; the bullet stays
// a bullet either way.
TEST(SheetDump, SymbolBulletDoesNotChooseTheCellFont) {
    testsupport::pdf_writer w;
    testsupport::pdf_page p;
    // The symbol fonts in their own encodings: \267 is Symbol's bullet, 4
    // ZapfDingbats' check mark.
    for (const char *f : {"Helvetica", "Helvetica-Bold", "Symbol", "ZapfDingbats"}) {
        const std::string encoding = f[0] == 'H' ? " /Encoding /WinAnsiEncoding" : "";
        const std::string dict = std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + f + encoding + " >>";
        p.font_refs[f] = std::to_string(w.add_object(dict)) + " 0 R";
    }
    p.content = "BT /Symbol 10 Tf 72 700 Td (\\267) Tj /Helvetica-Bold 10 Tf ( ensure that by 2008) Tj ET\n"
                "BT /Symbol 10 Tf 72 660 Td (\\267) Tj ET\n"
                "BT /ZapfDingbats 10 Tf 72 620 Td (4) Tj /Helvetica 10 Tf ( done) Tj ET\n";
    w.add_page(p);
    const Converted c = convert(w.bytes());
    ASSERT_TRUE(c.ok) << c.complaint;
    const auto bullet = c.cell(0, 0), alone = c.cell(1, 0), check = c.cell(2, 0);
    ASSERT_FALSE(bullet.is_null() || alone.is_null() || check.is_null()) << show(c);
    EXPECT_EQ(bullet["value"], "\u2022 ensure that by 2008");
    EXPECT_EQ(c.fontOf(bullet)["name"], "Arial");
    EXPECT_EQ(c.fontOf(bullet)["weight"], 700);
    EXPECT_EQ(alone["value"], "\u2022");
    EXPECT_EQ(c.fontOf(alone)["name"], c.book["fonts"][0]["name"]);
    EXPECT_EQ(check["value"], "done");  // the check mark has no place in cell text, nor its blank
    EXPECT_EQ(c.fontOf(check)["name"], "Arial");
    EXPECT_EQ(c.fontOf(check)["weight"], 400);
}

// A ruled table of three columns and three rows under a header row without
// inner rules, whose title spans the columns. The header row is one table
// cell merged over the three columns, holding the title; the three rows of
// cells follow, all bordered (empty ones too, the last cell included), with
// the rule's thickness deciding the border style.
TEST(SheetDump, RuledTableWithMergedHeader) {
    struct Case {
        double ruleWidth;
        int borderStyle;
    };
    // The raster pass measures a 0.5-point stroke as 0.3 points (thin) and a
    // 2.2-point one as 1.92 points (medium).
    for (const Case k : {Case{0.5, 1}, Case{2.2, 2}}) {
        SCOPED_TRACE("rule width " + std::to_string(k.ruleWidth));
        const double left = 72, right = 372, top = 700, rowH = 20;
        std::vector<Rule> rules;
        for (int r = 0; r <= 4; ++r) rules.push_back({left, top - rowH * r, right, top - rowH * r, k.ruleWidth});
        rules.push_back({left, top, left, top - 4 * rowH, k.ruleWidth});
        rules.push_back({right, top, right, top - 4 * rowH, k.ruleWidth});
        for (double x : {172.0, 272.0}) rules.push_back({x, top - rowH, x, top - 4 * rowH, k.ruleWidth});

        std::string content = sheettest::rulesContent(rules);
        // One word stretched from x 80 to about 364, across both inner column bounds.
        content += "BT /F1 12 Tf 591.4 Tz 80 686 Td (Revenue) Tj 100 Tz ET\n";
        const char *cells[3][3] = {{"North", "12", "3.5"}, {"South", "-7", "Closed"}, {"East", "1,200", ""}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                if (*cells[r][col]) content += textAt(left + 100 * col + 4, top - rowH * (r + 1) - 14, cells[r][col]);

        const Converted c = convert(pagePdf(content), true);
        ASSERT_TRUE(c.ok) << c.complaint;

        const auto title = c.cell(0, 0);
        ASSERT_FALSE(title.is_null()) << show(c);
        EXPECT_EQ(title["value"], "Revenue");
        EXPECT_TRUE(c.merged(0, 0, 2)) << show(c);
        for (int col = 0; col < 3; ++col) {
            const auto header = c.cell(0, col);
            ASSERT_FALSE(header.is_null()) << "header row, column " << col << ": " << show(c);
            if (col > 0) {
                EXPECT_EQ(header["value"], "");
            }
            EXPECT_EQ(c.xfOf(header)["border"]["top"], k.borderStyle) << "column " << col;
            EXPECT_EQ(c.xfOf(header)["border"]["bottom"], k.borderStyle) << "column " << col;
        }
        EXPECT_EQ(c.xfOf(title)["wrap"], 1);

        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                const auto cell = c.cell(1 + r, col);
                ASSERT_FALSE(cell.is_null()) << "row " << r << " column " << col << ": " << show(c);
                double value = 0;
                if (textlayer::readCellNumber(cells[r][col], value)) {
                    EXPECT_EQ(cell["type"], "number") << cells[r][col];
                    EXPECT_DOUBLE_EQ(cell["value"].get<double>(), value);
                } else {
                    EXPECT_EQ(cell["type"], "text");
                    EXPECT_EQ(cell["value"], cells[r][col]);
                }
                const auto xf = c.xfOf(cell);
                EXPECT_EQ(xf["wrap"], 1);
                for (const char *side : {"top", "bottom", "left", "right"}) {
                    EXPECT_EQ(xf["border"][side], k.borderStyle) << side;
                    EXPECT_EQ(xf["border"][std::string(side) + "_colour"], 8) << side;
                }
            }
            const int height = c.sheet()["rows"][std::to_string(1 + r)]["height"].get<int>();
            EXPECT_TRUE(height == 380 || height == 400) << "row height " << height;
        }
        EXPECT_EQ(c.sheet()["merged"].size(), 1u) << show(c);
        EXPECT_EQ(c.sheet()["nrows"], 4) << show(c);
    }
}

// A ruled table whose middle column, 11 points wide, holds numbers of three
// digits in 8-point text squeezed to 80 %: the grid gives that column 3
// characters, too few for "391" at 8 points (a reader would show "###" or
// "4E+02"), so it is widened to 4. The other columns keep their widths.
TEST(SheetDump, NarrowColumnHoldsItsNumbers) {
    const std::vector<double> xs = {72, 152, 163, 243}, ys = {700, 680, 660, 640};
    std::vector<Rule> rules;
    for (double y : ys) rules.push_back({xs.front(), y, xs.back(), y});
    for (double x : xs) rules.push_back({x, ys.front(), x, ys.back()});
    std::string content = sheettest::rulesContent(rules);
    const char *cells[3][3] = {{"North", "391", "fine"}, {"South", "7", "good"}, {"East", "402", "ok"}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            content += "80 Tz " + textAt(xs[col] + 1, ys[r] - 14, cells[r][col], 8) + "100 Tz\n";

    const Converted c = convert(pagePdf(content), true);
    ASSERT_TRUE(c.ok) << c.complaint;
    const auto &cols = c.sheet()["cols"];
    EXPECT_EQ(cols["0"]["width"], 24 * 256) << cols.dump();
    EXPECT_EQ(cols["1"]["width"], 4 * 256) << cols.dump();
    EXPECT_EQ(cols["2"]["width"], 24 * 256) << cols.dump();
    for (int r = 0; r < 3; ++r) {
        const auto cell = c.cell(r, 1);
        ASSERT_FALSE(cell.is_null()) << show(c);
        EXPECT_EQ(cell["type"], "number") << show(c);
        EXPECT_EQ(c.fontOf(cell)["height"], 160);
    }
    EXPECT_TRUE(c.sheet()["merged"].empty()) << show(c);
}

// Text above a ruled table starts a column 8 points left of the table's inner
// rule, so the grid has no edge at the rule and a left table cell reaches
// into the right cell's first column (when the text runs past the table,
// the right cell's only column). An empty left cell, in the table's first
// row or a later one, must not cover the text of the cell beside it: merged
// ranges never overlap, and no text lies hidden under a merge.
TEST(SheetDump, EmptyTableCellDoesNotCoverItsNeighbour) {
    for (const std::string right : {"Right", "Right hand text past the table"}) {
        SCOPED_TRACE(right);
        std::vector<Rule> rules;
        for (int r = 0; r <= 3; ++r) rules.push_back({72, 700.0 - 20 * r, 232, 700.0 - 20 * r});
        for (double x : {72.0, 152.0, 232.0}) rules.push_back({x, 700, x, 640});
        std::string content = sheettest::rulesContent(rules);
        for (int r = 0; r < 2; ++r) {
            content += textAt(72, 740 - 14 * r, "Left " + std::to_string(r), 10);
            content += textAt(144, 740 - 14 * r, right + " " + std::to_string(r), 10);
        }
        const char *cells[3][2] = {{"", "note"}, {"3.5", "beta"}, {"", "gamma"}};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 2; ++col)
                if (*cells[r][col]) content += textAt(76 + 80 * col, 686 - 20 * r, cells[r][col], 9);

        const Converted c = convert(pagePdf(content), true);
        ASSERT_TRUE(c.ok) << c.complaint;
        const auto &merged = c.sheet()["merged"];
        for (size_t i = 0; i < merged.size(); ++i) {
            const auto &a = merged[i];
            for (size_t j = i + 1; j < merged.size(); ++j) {
                const auto &b = merged[j];
                EXPECT_FALSE(a[0] < b[1] && b[0] < a[1] && a[2] < b[3] && b[2] < a[3])
                    << a.dump() << " overlaps " << b.dump();
            }
            for (const auto &cell : c.sheet()["cells"]) {
                const int row = cell["row"], col = cell["col"];
                if (cell["type"] == "text" && cell["value"] == "") continue;
                EXPECT_FALSE(row >= a[0] && row < a[1] && col > a[2] && col < a[3])
                    << cell.dump() << " lies under " << a.dump();
            }
        }
        EXPECT_EQ(c.allText(), "Left 0|" + right + " 0|Left 1|" + right + " 1|note|3.5|beta|gamma|") << show(c);
        // The right table column stays one worksheet column.
        std::vector<int> rightColumn;
        for (const auto &cell : c.sheet()["cells"])
            if (cell["type"] == "text" && (cell["value"] == "note" || cell["value"] == "beta" || cell["value"] == "gamma"))
                rightColumn.push_back(cell["col"]);
        EXPECT_EQ(rightColumn, std::vector<int>(3, rightColumn.empty() ? -1 : rightColumn[0])) << show(c);
    }
}

}  // namespace
