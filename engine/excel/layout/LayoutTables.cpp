/*
 * Wraps the ruling-line store's singleton; only tableLookupActive checks that the store exists, so
 * every other call needs it to exist.
 */
#include "LayoutTables.h"

namespace textlayer {

bool tableLookupActive() {
    return pdf_uline_processor::exists() && pdf_uline_processor::instance().mode_flag != 0;
}

int lookupCellId(double xMin, double xMax, double yMin, double yMax) {
    return pdf_uline_processor::instance().process_is_inCell(xMin, xMax, yMin, yMax);
}

int tableNumberOf(int cellId) {
    const LayoutTable *t = pdf_uline_processor::instance().table_of_cell(cellId);
    return t ? t->id : 0;
}

void giveUpTable(int number) { pdf_uline_processor::instance().give_up(number); }

const LayoutTable *tableOfCell(int cellId) {
    const LayoutTable *t = pdf_uline_processor::instance().table_of_cell(cellId);
    // The first row needs one cell per column: four column bounds make three columns, so at least
    // three cells.
    if (!t || t->nColBounds < 2 || static_cast<int>(t->cells.size()) < t->nColBounds - 1) return nullptr;
    return t;
}

int cellIndexOf(int cellId) { return pdf_uline_processor::instance().cell_index(cellId); }

const LayoutCell *layoutCell(int cellId) { return pdf_uline_processor::instance().cell_of(cellId); }

}  // namespace textlayer
