/*
 * Builds PDF bytes for tests by writing content-stream operators as text and handing each page to
 * pdf_writer with /F1 bound to Helvetica. Callers give coordinates from the page's top, and these
 * are turned into PDF's bottom-up space by subtracting them from page_height, 792 by default. The
 * document builders combine text_lines_content and ruled_table_content on each page, and
 * damaged_variants derives broken copies of any such bytes.
 */
#include "driver_fixtures.h"

#include <cstdint>
#include <cstdio>

namespace testsupport {

namespace {

// Two decimals keep the operators short and stable: 72 prints as 72.00.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// One straight path: move to the start, line to the end, stroke.
std::string hairline(double x0, double y0, double x1, double y1) {
    return fmt(x0) + " " + fmt(y0) + " m " + fmt(x1) + " " + fmt(y1) + " l S\n";
}

std::string text_at(double x, double y, const std::string &text) {
    return "BT /F1 10 Tf " + fmt(x) + " " + fmt(y) + " Td " + pdf_literal(text) + " Tj ET\n";
}

// Every content here uses /F1, so each page maps it to Helvetica.
pdf_page letter_page(const std::string &content) {
    pdf_page p;
    p.content = content;
    p.fonts["F1"] = "Helvetica";
    return p;
}

}  // namespace

std::string ruled_table_content(const ruled_table &t, double page_height) {
    return ruled_table_rules(t, page_height) + ruled_table_cells(t, page_height);
}

// With the defaults (top 100, cells 24 high) and 4 rows, the top rule lies at y 692 and the bottom
// one at 596. The code draws rows + 1 horizontal and cols + 1 vertical lines, with zero line width
// and a black stroke saved and restored around them. The column count comes from the first row
// only.
std::string ruled_table_rules(const ruled_table &t, double page_height) {
    const size_t rows = t.cells.size();
    const size_t cols = rows ? t.cells[0].size() : 0;
    const double x0 = t.left, x1 = t.left + cols * t.cell_width;
    const double y_top = page_height - t.top, y_bottom = y_top - rows * t.cell_height;
    std::string s = "q 0 w 0 G\n";
    for (size_t r = 0; r <= rows; ++r) s += hairline(x0, y_top - r * t.cell_height, x1, y_top - r * t.cell_height);
    for (size_t c = 0; c <= cols; ++c)
        s += hairline(x0 + c * t.cell_width, y_top, x0 + c * t.cell_width, y_bottom);
    return s + "Q\n";
}

// Each text's baseline sits 8 points above its cell's bottom rule and 4 points right of its left
// rule: row 0, column 1 with the defaults starts at (196, 676). Empty cells draw nothing.
std::string ruled_table_cells(const ruled_table &t, double page_height) {
    const double y_top = page_height - t.top;
    std::string s;
    for (size_t r = 0; r < t.cells.size(); ++r)
        for (size_t c = 0; c < t.cells[r].size(); ++c)
            if (!t.cells[r][c].empty())
                s += text_at(t.left + c * t.cell_width + 4, y_top - (r + 1) * t.cell_height + 8, t.cells[r][c]);
    return s;
}

std::string text_lines_content(const std::vector<std::string> &lines, double top, double page_height) {
    std::string s;
    // Lines are left-aligned at x 72.
    for (size_t i = 0; i < lines.size(); ++i) s += text_at(72, page_height - top - i * 14, lines[i]);
    return s;
}

std::vector<std::vector<std::string>> example_table_cells() {
    return {{"Item", "Quantity", "Price"},
            {"Apples", "12", "3.50"},
            {"Pears", "7", "2.25"},
            {"Plums", "30", "4.75"}};
}

// The heading's baseline at 90 sits above the table's top rule at 120; the 4 rows of 24 points end
// at 216, above the paragraph at 270.
std::string example_ruled_table_pdf() {
    ruled_table t;
    t.top = 120;
    t.cells = example_table_cells();
    std::string content = text_lines_content({"Fruit order"}, 90);
    content += ruled_table_content(t);
    content += text_lines_content({"The table above lists the fruit ordered this week.",
                                   "Prices are per kilogram and include delivery."},
                                  270);
    pdf_writer w;
    w.add_page(letter_page(content));
    return w.bytes();
}

std::string numbered_pages_pdf(int pages, bool ruled) {
    pdf_writer w;
    for (int n = 1; n <= pages; ++n) {
        std::string content = text_lines_content({"PAGEMARK" + std::to_string(n)}, 80);
        if (ruled) {
            ruled_table t;
            // The first cell differs per page, so each page's table can be told apart.
            t.cells = {{"A" + std::to_string(n), "B", "C"}, {"1", "2", "3"}, {"4", "5", "6"}};
            content += ruled_table_content(t);
        }
        w.add_page(letter_page(content));
    }
    return w.bytes();
}

std::string bench_pdf(int pages, bool ruled) {
    pdf_writer w;
    for (int n = 1; n <= pages; ++n) {
        std::string content;
        if (ruled) {
            ruled_table t;
            t.left = 40;
            t.top = 40;
            t.cell_width = 106;
            t.cell_height = 17.5;
            // 40 rows of 17.5 points from top 40 end 740 points down, and 5 columns of 106 from
            // left 40 end at 570, inside a 612 by 792 page.
            for (int r = 0; r < 40; ++r)
                t.cells.push_back({"Row " + std::to_string(r + 1), std::to_string(n * 100 + r),
                                   std::to_string((r * 37) % 1000) + ".25", "item " + std::to_string(r % 7),
                                   "note"});
            content = ruled_table_content(t);
        } else {
            std::vector<std::string> lines;
            for (int l = 0; l < 50; ++l)
                lines.push_back("Page " + std::to_string(n) + " line " + std::to_string(l + 1) +
                                ": the quick brown fox jumps over the lazy dog again and again.");
            content = text_lines_content(lines, 40);
        }
        w.add_page(letter_page(content));
    }
    return w.bytes();
}

std::vector<std::string> damaged_variants(const std::string &pdf, int count) {
    std::vector<std::string> out;
    if (pdf.empty() || count <= 0) return out;
    const size_t n = pdf.size();
    // Truncation points are n*i/count, starting at 0: for 1000 bytes and count 4 they are 0, 250,
    // 500 and 750.
    for (int i = 0; i < count; ++i) out.push_back(truncated(pdf, n * static_cast<size_t>(i) / count));
    // The first token's length is given so that its zero byte is kept.
    static const std::string junk[] = {std::string("\xff\xfe\x00\x01", 4), "0000", " R R", ">>>>", "<<<<",
                                       "obj\n", "9999999999", "/Length 1", "(((("};
    for (int i = 0; i < count; ++i) {
        // Offsets half a step away from the truncation points, to reach other bytes.
        const size_t offset = (n * (2 * static_cast<size_t>(i) + 1)) / (2 * static_cast<size_t>(count));
        // Tokens are taken in turn, wrapping after the ninth; every third overwrite (i % 3 == 2)
        // uses eight generated bytes instead.
        std::string replacement = junk[static_cast<size_t>(i) % (sizeof junk / sizeof junk[0])];
        if (i % 3 == 2) {
            // Pseudo-random bytes, the same on every run.
            uint32_t seed = 2654435761u * static_cast<uint32_t>(i + 1);
            replacement.assign(8, '\0');
            // Each byte is the top 8 bits of the next linear congruential state.
            for (char &c : replacement) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
        }
        out.push_back(damage_at(pdf, offset, replacement));
    }
    return out;
}

}  // namespace testsupport
