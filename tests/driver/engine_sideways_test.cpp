// Pages that read sideways: a wide ruled table printed across a portrait
// page (its text reading upwards or downwards), or a page turned by /Rotate.
// Each is laid out as a reader would turn it: every word reaches the sheet in
// reading order, and the table's cells keep their borders. A page that
// mostly reads upright keeps its few vertical words out of the sheet.
#include "driver_fixtures.h"
#include "run_process.h"
#include "workbook_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using namespace testsupport;
using nlohmann::json;

const std::vector<std::vector<std::string>> wide_cells = {
    {"north", "alpha", "bravo", "charlie", "delta", "echo"},
    {"south", "foxtrot", "golf", "hotel", "india", "juliet"},
    {"east", "kilo", "lima", "mike", "november", "oscar"},
};

// A heading line and the wide table, upright in user space on a page
// `height` points tall.
std::string wide_table_content(double height) {
    ruled_table t;
    t.left = 60;
    t.top = 120;
    t.cell_width = 110;
    t.cell_height = 24;
    t.cells = wide_cells;
    return text_lines_content({"Shipping"}, 80, height) + ruled_table_content(t, height);
}

std::vector<std::string> reading_order() {
    std::vector<std::string> words = {"Shipping"};
    for (const auto &row : wide_cells) words.insert(words.end(), row.begin(), row.end());
    return words;
}

struct sideways_case {
    const char *name;
    double width, height;   // the page's MediaBox
    std::string content;
    int rotate;             // the page's /Rotate
};

std::ostream &operator<<(std::ostream &os, const sideways_case &c) { return os << c.name; }

// The landscape layout (792 x 612) drawn across a portrait page, turned a
// quarter counter-clockwise (text reads upwards) or clockwise (downwards).
const std::string landscape = wide_table_content(612);
const std::string reads_upwards = "q 0 1 -1 0 612 0 cm\n" + landscape + "Q\n";
const std::string reads_downwards = "q 0 -1 1 0 0 792 cm\n" + landscape + "Q\n";

struct sheet_text {
    std::vector<std::string> words;   // cell texts by row, then column, split at blanks
    std::map<std::string, bool> bordered;
};

sheet_text read_sheet(const std::string &path) {
    sheet_text out;
    const oracle_result book = read_workbook(path);
    EXPECT_TRUE(book.ok) << book.complaint;
    if (!book.ok || book.book["sheets"].size() != 1) return out;
    std::vector<std::tuple<int, int, std::string, bool>> cells;
    const json &xfs = book.book["xfs"];
    for (const json &cell : book.book["sheets"][0]["cells"]) {
        if (cell["type"] != "text") continue;
        const json &b = xfs[cell["xf"].get<size_t>()]["border"];
        const bool bordered = b["left"] != 0 || b["right"] != 0 || b["top"] != 0 || b["bottom"] != 0;
        cells.emplace_back(cell["row"].get<int>(), cell["col"].get<int>(), cell["value"].get<std::string>(), bordered);
    }
    std::sort(cells.begin(), cells.end());
    for (const auto &[row, col, text, bordered] : cells) {
        size_t start = 0;
        for (size_t end; start < text.size(); start = end + 1) {
            end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) {
                out.words.push_back(text.substr(start, end - start));
                out.bordered[out.words.back()] = bordered;
            }
        }
    }
    return out;
}

class EngineSideways : public testing::TestWithParam<sideways_case> {};

TEST_P(EngineSideways, WordsReachTheSheetInReadingOrder) {
    const sideways_case &c = GetParam();
    temp_dir d;
    pdf_writer w;
    pdf_page page;
    page.width = c.width;
    page.height = c.height;
    page.content = c.content;
    page.rotate = c.rotate;
    page.fonts["F1"] = "Helvetica";
    w.add_page(page);
    w.save(d.file("in.pdf"));
    const process_result r = run_process({QUORVINCONV, "--src=" + d.file("in.pdf"), "--dest=" + d.file("o.xls")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const sheet_text sheet = read_sheet(d.file("o.xls"));
    EXPECT_EQ(sheet.words, reading_order());
    for (const char *word : {"alpha", "hotel", "oscar"}) {
        EXPECT_TRUE(sheet.bordered.count(word) && sheet.bordered.at(word)) << word << " has no borders";
    }
    EXPECT_FALSE(sheet.bordered.count("Shipping") && sheet.bordered.at("Shipping"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EngineSideways,
    testing::Values(sideways_case{"Upright", 792, 612, landscape, 0},
                    sideways_case{"TextReadsUpwards", 612, 792, reads_upwards, 0},
                    sideways_case{"TextReadsDownwards", 612, 792, reads_downwards, 0},
                    sideways_case{"Rotate90", 792, 612, landscape, 90},
                    sideways_case{"Rotate270", 792, 612, landscape, 270},
                    // Turned twice: the content reads downwards, /Rotate turns it further.
                    sideways_case{"Rotate180OfTurnedText", 612, 792, reads_downwards, 180}),
    [](const testing::TestParamInfo<sideways_case> &info) { return std::string(info.param.name); });

// One vertical label beside an upright table: the page is not turned and the
// label stays out of the sheet.
TEST(EngineSideways, MostlyUprightPageKeepsItsVerticalWordsOut) {
    temp_dir d;
    const std::string label = "BT /F1 10 Tf 0 1 -1 0 40 300 Tm (SIDELABEL) Tj ET\n";
    pdf_page page;
    page.width = 792;
    page.height = 612;
    page.content = landscape + label;
    page.fonts["F1"] = "Helvetica";
    pdf_writer w;
    w.add_page(page);
    w.save(d.file("in.pdf"));
    const process_result r = run_process({QUORVINCONV, "--src=" + d.file("in.pdf"), "--dest=" + d.file("o.xls")}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const sheet_text sheet = read_sheet(d.file("o.xls"));
    EXPECT_EQ(sheet.words, reading_order());
}

}  // namespace
