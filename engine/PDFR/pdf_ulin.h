// The ruling-line store and table detector of a page.
//
// One instance lives per run (a tk_singleton): the converter creates it
// before the first page and destroys it after the last. Per page:
//   raster pass   set_line() appends every thin rule the raster device
//                 catches (raster pixels of the 150-dpi pass, y downward);
//   text pass     tableBuilding() groups the held rules into tables and
//                 cells (points, y downward) and removes the rules it used;
//   page end      process_is_inCell() answers word boxes; flush() forgets
//                 everything.
// The store owns its rules, its tables and their cells. Nothing here is
// thread-safe; the engine has one thread.
#pragma once

#include "tk_singleton.h"

#include <cstddef>
#include <vector>

class pdf_uline_processor : public tk_singleton<pdf_uline_processor> {
public:
    typedef unsigned char byte;

    // Raster pixels to points: the double nearest 1 / 2.08333 (not 0.48).
    static constexpr double k = 0.48000076800122876;

    // A held rule; covers pixel columns xMin..xMax and rows yMin..yMax.
    struct line_item {
        int id;                  // 0 free; 1000 x table number while building
        double xMin, xMax, yMin, yMax;
        byte r, g, b;            // the colour it would have been painted in
    };

    // One grid cell of a table, in points. Where the rules between grid
    // cells are not drawn, the cells form one joined cell: a rectangle of
    // grid cells headed by its top-left one, which alone stands for it (in
    // cell ids and lookups); the others are covered by it.
    struct cell_item {
        double xMin, xMax, yMin, yMax;
        int rowSpan = 1, colSpan = 1;   // grid rows and columns headed here; 0 when covered
        int owner = -1;                 // index of the heading cell when covered, else -1
    };

    // One table. Its box is in pixels while building, in points once its
    // cells exist. A dropped table keeps its place with id 0 and no cells.
    class reg_item {
    public:
        reg_item(double xMinA, double xMaxA, double yMinA, double yMaxA, int idA, byte rA, byte gA, byte bA);

        // Appends the grid cells row by row from the top (left to right in a
        // row) from bounds in pixels, then turns the box into points.
        void cellsBuilding(std::vector<double> rowBounds, std::vector<double> colBounds);

        // Index of the first cell holding the box (points, 2.5-pt tolerance,
        // strict comparisons), or -1. A joined cell holds its whole area;
        // covered cells never answer.
        int is_inCell(double xMinA, double xMaxA, double yMinA, double yMaxA) const;

        // Grid cells per row (nColBounds - 1; 0 without cells).
        int columns() const { return cells.empty() ? 0 : nColBounds - 1; }
        // The area of cell c (a valid index): its own box, or the box of all
        // the grid cells a joined cell heads. A covered cell gives its own box.
        cell_item area(std::size_t c) const;

        int id;                  // table number, from 1 in creation order; 0 dropped
        int nRowBounds = 0;      // horizontal grid lines
        int nColBounds = 0;      // vertical grid lines; nColBounds - 1 cells per row
        byte r, g, b;            // colour of the rule that started the table
        double xMin, xMax, yMin, yMax;
        double thickness;        // border thickness in points, at least 0.3
        std::vector<cell_item> cells;
        int firstCellId = 0;     // cell id of cell 0; 0 while the table has no ids
    };

    // mode: 1 in the engine (steep hairlines and two-way thin boxes are
    // caught, tables are built); 0 is the narrow capture mode.
    // Raises tk_mail_assertion ("tk_singl", 35) when a store already lives.
    explicit pdf_uline_processor(char mode);
    ~pdf_uline_processor() override;

    // Holds one rule: the pairs may come in any order, whole pixel values.
    // A report with a coordinate that is not finite is ignored.
    void set_line(double x0, double x1, double y0, double y1, byte r, byte g, byte b);

    // Empties the held rules and the tables. Harmless on an empty store.
    void flush();

    // Builds the page's tables from the held rules; fewer than 4 rules
    // change nothing. Rules that became table borders leave the store; the
    // rest stay held (re-ordered) until flush(). Call once per page.
    void tableBuilding();

    // Cell id of the first table cell holding the word box (points):
    // table number x 10000 + cell index for tables of fewer than 10000
    // cells; 0 when no table holds it. Decode ids only with the calls below.
    int process_is_inCell(double xMinA, double xMaxA, double yMinA, double yMaxA) const;

    // Decoding a non-zero cell id. Tables of 10000 cells or more get ids
    // above the plain formula's range, so id / 10000 is not safe in general.
    // table_of_cell: the table (never a dropped one), or null for 0 or an
    // id no table gave. cell_index: index into that table's cells, or -1.
    const reg_item *table_of_cell(int cellId) const;
    int cell_index(int cellId) const;
    const cell_item *cell_of(int cellId) const;

    // Drops a built table (its number, from 1) whose cells its text cannot
    // use: id 0, no cells, its border rules held again (as free rules, after
    // the others). Cell ids it gave are no longer decoded. Unknown numbers
    // and dropped tables are ignored.
    void give_up(int number);

    // Table by its number (1-based, as in cell ids); null when out of range.
    const reg_item *table(int number) const;
    // Number of table slots, dropped ones included (table numbers 1..count).
    std::size_t table_count() const { return tables_.size(); }
    const std::vector<reg_item> &tables() const { return tables_; }
    // The held rules: capture order until tableBuilding, its order after.
    const std::vector<line_item> &lines() const { return lines_; }

    byte mode_flag;              // construction argument
    bool capture_flag = false;   // armed and cleared by the raster device

private:
    bool assign_cell_ids(reg_item &t);

    std::vector<line_item> lines_;
    std::vector<line_item> taken_;   // rules of kept tables' borders, by table id
    std::vector<reg_item> tables_;
    int next_large_id_ = 0;      // next free id above the plain range
};
