// The layout code's access to the page's recognised tables, held by the
// ruling-line store (pdf_uline_processor). Cell ids are decoded only here.
#pragma once

#include "pdf_ulin.h"

namespace textlayer {

using LayoutTable = pdf_uline_processor::reg_item;
using LayoutCell = pdf_uline_processor::cell_item;

// Cell ids of table cells start here; smaller ids (0) lie outside tables.
constexpr int firstTableCellId = 10000;

inline bool isTableCellId(int cellId) { return cellId >= firstTableCellId; }

// True when the store exists in table mode, so words get cell ids.
bool tableLookupActive();
// Cell id of the first table cell holding the box (points), 0 for none.
// Only while tableLookupActive().
int lookupCellId(double xMin, double xMax, double yMin, double yMax);

// Number of the table (from 1) that gave a non-zero cell id; 0 when none did.
int tableNumberOf(int cellId);
// Drops a table the page's text cannot use, after its words got cell ids
// (those ids are no longer decoded; the caller clears them).
void giveUpTable(int number);

// The table of a cell id when it can hold lines in columns (at least two
// column bounds, its first row of cells present); null otherwise. Raises
// tk_mail_assertion when no store exists.
const LayoutTable *tableOfCell(int cellId);
// Index of the cell within its table, -1 when unknown.
int cellIndexOf(int cellId);
// The cell's box, null when unknown. Raises tk_mail_assertion when no
// store exists.
const LayoutCell *layoutCell(int cellId);

}  // namespace textlayer
