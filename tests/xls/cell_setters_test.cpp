/*
 * Exercises copy-on-write formatting of worksheet cells. A setter on a cell finds or creates an
 * equal-content format in the shared store, so cells with equal settings share one xls_xf and one
 * xls_font, while a change to one cell moves only that cell. The fixture builds one store and a
 * sheet over it. Each test adds label cells, applies setters, and checks pointers, use counts and
 * pool sizes in globals. A cell without its own format reads as the store's default cell format,
 * which the setters leave untouched.
 */
#include "xls_cell.h"
#include "xls_font.h"
#include "xls_global_records.h"
#include "xls_worksheet.h"
#include "xls_xf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

// Cells of one sheet over a fresh store, as the page code gets them.
struct sheet_fixture : ::testing::Test {
    // Declared before sheet so that it exists when sheet's initializer takes its address, since
    // members are built in declaration order.
    xls_global_records globals;
    xls_worksheet sheet{&globals};

    // Every cell is a label with text "x", and its own format starts as null.
    xls_cell *cell(int row, int column) { return sheet.label(row, column, "x"); }
    // A cell with a null format is read through the store's default cell format, so the model test
    // can compare both kinds of cell the same way.
    const xls_xf &effective(const xls_cell *c) { return c->xf() ? *c->xf() : *globals.default_cell_xf(); }
};

}  // namespace

using CellSetters = sheet_fixture;

TEST_F(CellSetters, FreshCellGetsItsOwnFormatAndTheDefaultStays)
{
    // One set_halign gives the cell a fresh format, distinct from the default, which keeps halign
    // 0. A second cell with the same value reuses that format, and xfs() holds just that one added
    // format.
    xls_cell *a = cell(0, 0);
    EXPECT_EQ(a->xf(), nullptr);
    a->set_halign(1);
    ASSERT_NE(a->xf(), nullptr);
    EXPECT_NE(a->xf(), globals.default_cell_xf());
    EXPECT_EQ(a->xf()->halign(), 1);
    EXPECT_EQ(globals.default_cell_xf()->halign(), 0);

    xls_cell *b = cell(0, 1);
    b->set_halign(1);
    EXPECT_EQ(b->xf(), a->xf());
    EXPECT_EQ(globals.xfs().size(), 1u);
}

TEST_F(CellSetters, ChangingOneOfTwoSharingCellsLeavesTheOther)
{
    // Both cells share one format after equal wrap settings. Moving a to valign 0 gives it a
    // separate format, while b keeps valign 2, the default value the model below also starts from.
    xls_cell *a = cell(0, 0);
    xls_cell *b = cell(1, 0);
    a->set_wrap(1);
    b->set_wrap(1);
    ASSERT_EQ(a->xf(), b->xf());
    a->set_valign(0);
    EXPECT_NE(a->xf(), b->xf());
    EXPECT_EQ(b->xf()->valign(), 2);
    EXPECT_EQ(b->xf()->wrap(), 1);
    EXPECT_EQ(a->xf()->valign(), 0);
    EXPECT_EQ(a->xf()->wrap(), 1);
    // Back to the shared values: an equal format, the same one b has.
    a->set_valign(2);
    EXPECT_EQ(a->xf(), b->xf());
}

TEST_F(CellSetters, SettingTheSameValueAgainKeepsAnEqualFormat)
{
    // Repeating a value or naming a fifth side leaves the key unchanged and adds nothing to the
    // store.
    xls_cell *a = cell(0, 0);
    a->set_halign(3);
    const xls_key before = a->xf()->full_key();
    a->set_halign(3);
    a->set_border(4, 1, 0);  // no such side: an equal format again
    EXPECT_EQ(a->xf()->full_key(), before);
    EXPECT_EQ(globals.xfs().size(), 1u);
}

TEST_F(CellSetters, AlignmentWrapAndFourBordersLeaveFourFormats)
{
    // Seven setter calls leave four formats in the store, though the one a holds has a use count
    // of 1. A line color code of 0 is stored as 8 on every side.
    xls_cell *a = cell(0, 0);
    a->set_halign(1);
    a->set_valign(0);
    a->set_wrap(1);
    a->set_border(0, 1, 0);
    a->set_border(1, 2, 0);
    a->set_border(2, 3, 0);
    a->set_border(3, 1, 0);
    EXPECT_EQ(globals.xfs().size(), 4u);
    const xls_xf &f = *a->xf();
    EXPECT_EQ(f.use_count(), 1);
    EXPECT_EQ(f.halign(), 1);
    EXPECT_EQ(f.valign(), 0);
    EXPECT_EQ(f.wrap(), 1);
    EXPECT_EQ(f.line_style(xls_border_side::bottom), 1);
    EXPECT_EQ(f.line_style(xls_border_side::top), 2);
    EXPECT_EQ(f.line_style(xls_border_side::left), 3);
    EXPECT_EQ(f.line_style(xls_border_side::right), 1);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(f.line_color(side), 8);
}

TEST_F(CellSetters, FontCallsOfThePageCodeLeaveFourFontsAndOneFormat)
{
    // Weight code 0 gives 700, and italic sets the italic option.
    const auto apply = [](xls_cell *c) {
        c->set_font_height(240);
        c->set_font_name("Times New Roman");
        c->set_font_weight(0);
        c->set_font_italic(1);
    };
    xls_cell *a = cell(0, 0);
    apply(a);
    // The four fonts in the store are Arial at 240, then Times New Roman at 240 with weight 400,
    // with weight 700, and italic with weight 700. The set below keys on name and weight only, so
    // the last two fold into one entry.
    ASSERT_EQ(globals.fonts().size(), 4u);
    EXPECT_EQ(globals.xfs().size(), 1u);
    const xls_font *font = a->xf()->font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Times New Roman");
    EXPECT_EQ(font->height(), 240);
    EXPECT_EQ(font->weight(), 700);
    EXPECT_EQ(font->options(), xls_font_option::italic);
    EXPECT_EQ(font->color(), 8);  // copied from the default font, not 0x7FFF

    std::set<std::pair<std::string, std::uint16_t>> fonts;
    for (const xls_font *f : globals.fonts())
        fonts.insert({f->name(), f->weight()});
    EXPECT_EQ(fonts, (std::set<std::pair<std::string, std::uint16_t>>{
                         {"Arial", 400}, {"Times New Roman", 400}, {"Times New Roman", 700}}));

    // A second cell given the same calls lands on the same format and font, and adds nothing to
    // either pool.
    xls_cell *b = cell(5, 5);
    apply(b);
    EXPECT_EQ(b->xf(), a->xf());
    EXPECT_EQ(globals.fonts().size(), 4u);
    EXPECT_EQ(globals.xfs().size(), 1u);
}

// A long document shares one format and one font among many more cells
// than a 16-bit count holds; a count that wrapped made a shared font look
// unshared, and changing one cell then deleted it under all the others.
TEST_F(CellSetters, FormatsSharedByTensOfThousandsOfCellsStayShared)
{
    const auto apply = [](xls_cell *c) {
        c->set_font_height(240);
        c->set_font_name("Times New Roman");
        c->set_wrap(1);
    };
    std::vector<xls_cell *> cells{cell(0, 0)};
    apply(cells.front());
    const xls_xf *shared = cells.front()->xf();
    ASSERT_NE(shared, nullptr);
    const xls_font *font = shared->font();
    ASSERT_NE(font, nullptr);
    // Up to 70,000 cells, or until the font's count drops (a wrapped count).
    for (auto previous = font->use_count(); cells.size() < 70000;) {
        // Cells fill rows of 256 columns, so 70,000 cells reach row 273.
        const int n = static_cast<int>(cells.size());
        cells.push_back(cell(n / 256, n % 256));
        apply(cells.back());
        // A count that wraps past its type's maximum shows up here as a drop. The drop ends the
        // loop early, leaving the checks below to catch the damage.
        const auto now = font->use_count();
        if (now < previous)
            break;
        previous = now;
    }

    // The last cell leaves the list before its font changes, so the loop below checks only cells
    // that should still share.
    xls_cell *changed = cells.back();
    cells.pop_back();
    changed->set_font_name("Courier New");

    // The shared format and font must both still be in the store, and the font's name must be
    // unchanged.
    const std::vector<xls_xf *> xfs = globals.xfs();
    const std::vector<xls_font *> fonts = globals.fonts();
    EXPECT_NE(std::find(xfs.begin(), xfs.end(), shared), xfs.end());
    ASSERT_NE(std::find(fonts.begin(), fonts.end(), font), fonts.end());
    EXPECT_EQ(font->name(), "Times New Roman");
    for (std::size_t k = 0; k < cells.size(); ++k)
        ASSERT_EQ(cells[k]->xf(), shared) << "cell " << k;
    EXPECT_EQ(changed->xf()->font()->name(), "Courier New");
}

TEST_F(CellSetters, NumberCellsGetAFormatEqualToTheDefault)
{
    // A number cell gets a format at creation even without setters, equal in content to the
    // default but a separate object.
    xls_cell *n = sheet.number(0, 0, 3.5);
    ASSERT_NE(n->xf(), nullptr);
    EXPECT_NE(n->xf(), globals.default_cell_xf());
    EXPECT_EQ(n->xf()->number_format(), 0);
    EXPECT_EQ(n->xf()->halign(), 0);
}

TEST_F(CellSetters, CellOutsideASheetIgnoresSetters)
{
    // Built directly with no sheet or store, the cell has nowhere to put a format, so its setters
    // leave it null.
    xls_label_cell loose(0, 0, "x", nullptr);
    loose.set_halign(1);
    loose.set_font_name("Courier");
    EXPECT_EQ(loose.xf(), nullptr);
}

// Random setter sequences against a plain per-cell model: copy-on-write
// must never let one cell's change show in another.
TEST_F(CellSetters, RandomSequencesMatchAPerCellModel)
{
    // The model's defaults mirror the store's default format and font: valign 2, Arial, height 200
    // and weight 400.
    struct model {
        int halign = 0, valign = 2, wrap = 0, bottom = 0, top = 0;
        std::string font = "Arial";
        std::uint16_t height = 200, weight = 400;
        bool italic = false;
    };
    constexpr int cells = 12;
    std::vector<model> want(cells);
    std::vector<xls_cell *> got;
    for (int i = 0; i < cells; ++i)
        got.push_back(cell(i / 4, i % 4));
    // The fixed seed keeps all 3000 steps reproducible.
    std::mt19937 rng(12345);
    const char *names[] = {"Arial", "Courier", "Times"};
    for (int step = 0; step < 3000; ++step) {
        // Each step picks a cell, a value from 0 to 2 and one of eight setters. Wrap and italic
        // take the value's low bit, and heights run 200, 220 and 240.
        const int i = static_cast<int>(rng() % cells);
        const int v = static_cast<int>(rng() % 3);
        switch (rng() % 8) {
        case 0: got[i]->set_halign(v); want[i].halign = v; break;
        case 1: got[i]->set_valign(v); want[i].valign = v; break;
        case 2: got[i]->set_wrap(static_cast<std::uint8_t>(v & 1)); want[i].wrap = v & 1; break;
        case 3: got[i]->set_border(0, v, 0); want[i].bottom = v; break;
        case 4: got[i]->set_border(1, v, 0); want[i].top = v; break;
        case 5: got[i]->set_font_name(names[v]); want[i].font = names[v]; break;
        case 6:
            got[i]->set_font_height(static_cast<std::uint16_t>(200 + 20 * v));
            want[i].height = static_cast<std::uint16_t>(200 + 20 * v);
            break;
        default: got[i]->set_font_italic(static_cast<std::uint8_t>(v & 1)); want[i].italic = v & 1; break;
        }
        // All twelve cells are checked after every step, so a change that leaks into a sharing
        // cell fails at that very step.
        for (int k = 0; k < cells; ++k) {
            const xls_xf &f = effective(got[k]);
            const xls_font *font = f.font() ? f.font() : globals.default_font();
            ASSERT_EQ(f.halign(), want[k].halign) << "step " << step << " cell " << k;
            ASSERT_EQ(f.valign(), want[k].valign);
            ASSERT_EQ(f.wrap(), want[k].wrap);
            ASSERT_EQ(f.line_style(xls_border_side::bottom), want[k].bottom);
            ASSERT_EQ(f.line_style(xls_border_side::top), want[k].top);
            ASSERT_EQ(font->name(), want[k].font);
            ASSERT_EQ(font->height(), want[k].height);
            ASSERT_EQ((font->options() & xls_font_option::italic) != 0, want[k].italic);
        }
    }
    // Invariants the copy-on-write relies on.
    for (const xls_xf *f : globals.xfs()) {
        if (f->font()) {
            // A font's count must be at least the count of each format that points to it.
            EXPECT_GE(f->font()->use_count(), f->use_count());
        }
    }
}
