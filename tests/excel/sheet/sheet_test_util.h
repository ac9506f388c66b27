// Helpers for the worksheet tests: a page of a real PDF taken through the
// text pass, coalescing and TextPage::dump into a workbook, written to disk
// and read back by the independent readers (xlrd).
//
// Ruled tables: the page first goes through the real 150-dpi raster pass,
// whose captured rules the store then groups into tables before the text
// pass starts, as the engine does.
#pragma once

#include "TextPage.h"
#include "pdf_ulin.h"
#include "raster_harness.h"
#include "text_test_device.h"
#include "workbook_oracle.h"
#include "xls_cell.h"
#include "xls_workbook.h"
#include "xls_worksheet.h"

#include "pdf_writer.h"
#include "run_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sheettest {

// A straight rule in PDF user space (points, y up), drawn with `width`.
struct Rule {
    double x0, y0, x1, y1;
    double width = 0.5;
};

// One page, Letter size: content with fonts F1.. given by base-14 name.
inline std::string pagePdf(const std::string &content,
                           const std::map<std::string, std::string> &fonts = {{"F1", "Helvetica"}},
                           double width = 612, double height = 792) {
    testsupport::pdf_writer w;
    testsupport::pdf_page p;
    p.width = width;
    p.height = height;
    p.content = content;
    p.fonts = fonts;
    w.add_page(p);
    return w.bytes();
}

// "BT /F1 size Tf x y Td (text) Tj ET".
inline std::string textAt(double x, double y, const std::string &text, double size = 12,
                          const std::string &font = "F1") {
    char buf[128];
    std::snprintf(buf, sizeof buf, "BT /%s %.3f Tf %.3f %.3f Td ", font.c_str(), size, x, y);
    return std::string(buf) + testsupport::pdf_literal(text) + " Tj ET\n";
}

inline std::string rulesContent(const std::vector<Rule> &rules) {
    std::string s;
    for (const Rule &r : rules) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.3f w %.3f %.3f m %.3f %.3f l S\n", r.width, r.x0, r.y0, r.x1, r.y1);
        s += buf;
    }
    return s;
}

// The text of the label at (row, col) of `sheet`, or "<no label>" where the
// cell is missing or holds something else.
inline std::string labelAt(const xls_worksheet *sheet, int row, int col) {
    const auto *l = dynamic_cast<const xls_label_cell *>(sheet->cell_at(row, col));
    return l ? l->text() : "<no label>";
}

// What a page became.
struct Converted {
    bool ok = false;
    std::string complaint;
    nlohmann::json book;
    size_t sheets = 0;       // worksheets the workbook holds
    std::string printed;     // what the conversion printed on standard output

    const nlohmann::json &sheet() const { return book["sheets"][0]; }
    // The cell at (row, col), or null json.
    nlohmann::json cell(int row, int col) const {
        for (const auto &c : sheet()["cells"])
            if (c["row"] == row && c["col"] == col) return c;
        return nullptr;
    }
    nlohmann::json xfOf(const nlohmann::json &c) const { return book["xfs"][c["xf"].get<int>()]; }
    nlohmann::json fontOf(const nlohmann::json &c) const {
        return book["fonts"][xfOf(c)["font"].get<int>()];
    }
    // Every text and number of the sheet, in row order, joined by "|".
    std::string allText() const {
        std::string s;
        for (const auto &c : sheet()["cells"]) {
            if (c["type"] == "text") {
                if (c["value"].get<std::string>().empty()) continue;
                s += c["value"].get<std::string>() + "|";
            } else if (c["type"] == "number") {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%g", c["value"].get<double>());
                s += std::string(buf) + "|";
            }
        }
        return s;
    }
    // Every word (blank-separated) of every text and number of the sheet.
    std::multiset<std::string> allWords() const {
        std::multiset<std::string> out;
        std::istringstream in(allText());
        std::string item;
        while (std::getline(in, item, '|')) {
            std::istringstream w(item);
            std::string word;
            while (w >> word) out.insert(word);
        }
        return out;
    }
    bool merged(int row, int first, int last) const {
        for (const auto &m : sheet()["merged"])
            if (m[0] == row && m[1] == row + 1 && m[2] == first && m[3] == last + 1) return true;
        return false;
    }
};

// Converts page 1 of `pdf` as the engine's end-of-page step does (coalesce,
// then dump as the page numbered pageCount + 1), writes the workbook and
// reads it back, decoding its text as `reading` says. With `tables`, the
// raster pass's rules are grouped into tables first.
inline Converted convert(const std::string &pdf, bool tables = false, int pageCount = 0,
                         testsupport::text_reading reading = testsupport::text_reading::cp1252) {
    Converted out;
    texttest::ensureGlobalParams();
    std::vector<pdf_uline_processor::line_item> rules;
    if (tables) rules = rastertest::render(pdf).rules;
    pdf_uline_processor store(1);
    for (const auto &r : rules) store.set_line(r.xMin, r.xMax, r.yMin, r.yMax, r.r, r.g, r.b);
    if (tables) store.tableBuilding();

    textlayer::TextPage page;
    if (!texttest::runTextPassOnBytes(pdf, 1, page)) {
        out.complaint = "text pass failed";
        return out;
    }
    page.coalesce();
    xls_workbook workbook;
    testing::internal::CaptureStdout();
    page.dump(&workbook, pageCount);
    out.printed = testing::internal::GetCapturedStdout();
    out.sheets = workbook.sheet_count();
    if (out.sheets == 0) {
        out.ok = true;
        return out;
    }
    testsupport::temp_dir dir;
    const std::string path = dir.path() + "/page.xls";
    if (workbook.dump(path) != 0) {
        out.complaint = "workbook not written";
        return out;
    }
    testsupport::oracle_result r = testsupport::read_workbook(path, reading);
    out.ok = r.ok;
    out.complaint = r.complaint;
    out.book = r.book;
    return out;
}

}  // namespace sheettest
