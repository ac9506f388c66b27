/*
 * Checks pdf_uline_processor before any table work: set_line stores each report as one rule with
 * min and max in order and keeps duplicates in arrival order, reports with non-finite coordinates
 * are dropped, flush clears rules, tables and cell lookups, and only one store may exist at a
 * time, reachable through instance().
 */
#include "pdf_ulin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(store, set_line_orders_each_pair) {
    pdf_uline_processor store(1);
    // A reversed x pair 10, 4 is stored as 4..10, and 30, 20 as 20..30; the colour bytes are kept
    // as given.
    store.set_line(10, 4, 7, 7, 1, 2, 3);
    ASSERT_EQ(store.lines().size(), 1u);
    const auto &l = store.lines()[0];
    EXPECT_EQ(l.id, 0);
    EXPECT_EQ(l.xMin, 4);
    EXPECT_EQ(l.xMax, 10);
    EXPECT_EQ(l.yMin, 7);
    EXPECT_EQ(l.yMax, 7);
    EXPECT_EQ(l.r, 1);
    EXPECT_EQ(l.g, 2);
    EXPECT_EQ(l.b, 3);
    store.set_line(5, 6, 30, 20, 0, 0, 0);
    EXPECT_EQ(store.lines()[1].yMin, 20);
    EXPECT_EQ(store.lines()[1].yMax, 30);
}

TEST(store, rules_are_held_in_report_order_duplicates_included) {
    pdf_uline_processor store(1);
    store.set_line(1, 2, 3, 3, 0, 0, 0);
    store.set_line(9, 8, 3, 3, 0, 0, 0);
    store.set_line(9, 8, 3, 3, 0, 0, 0);
    ASSERT_EQ(store.lines().size(), 3u);
    EXPECT_EQ(store.lines()[0].xMin, 1);
    EXPECT_EQ(store.lines()[1].xMin, 8);
    EXPECT_EQ(store.lines()[2].xMin, 8);
}

TEST(store, reports_that_are_not_finite_are_dropped) {
    pdf_uline_processor store(1);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // A NaN or infinite value in any one coordinate drops the whole report.
    store.set_line(nan, 2, 3, 3, 0, 0, 0);
    store.set_line(1, inf, 3, 3, 0, 0, 0);
    store.set_line(1, 2, -inf, 3, 0, 0, 0);
    EXPECT_TRUE(store.lines().empty());
}

TEST(store, flush_forgets_the_page) {
    pdf_uline_processor store(1);
    store.flush();   // empty: harmless
    for (double y : {100.0, 200.0, 300.0}) store.set_line(100, 500, y, y, 0, 0, 0);
    for (double x : {100.0, 300.0, 500.0}) store.set_line(x, x, 100, 300, 0, 0, 0);
    store.set_line(10, 20, 900, 900, 0, 0, 0);   // too short to start a table
    store.tableBuilding();
    ASSERT_EQ(store.table_count(), 1u);
    ASSERT_NE(store.process_is_inCell(60, 70, 60, 70), 0);
    // After flush, a lookup that found a cell before returns 0, and cell id 10000 maps to no
    // table.
    store.flush();
    EXPECT_TRUE(store.lines().empty());
    EXPECT_EQ(store.table_count(), 0u);
    EXPECT_EQ(store.process_is_inCell(60, 70, 60, 70), 0);
    EXPECT_EQ(store.table_of_cell(10000), nullptr);
}

TEST(store, construction_defaults) {
    pdf_uline_processor store(0);
    EXPECT_EQ(store.mode_flag, 0);
    EXPECT_FALSE(store.capture_flag);
    EXPECT_EQ(&pdf_uline_processor::instance(), &store);
}

// Constructing a second store while one exists throws tk_mail_assertion, and instance() still
// returns the first.
TEST(store, a_second_store_is_an_internal_error) {
    pdf_uline_processor first(1);
    try {
        pdf_uline_processor second(1);
        FAIL() << "second store constructed";
    } catch (const tk_mail_assertion &e) {
        EXPECT_EQ(e.message, tk_make_assertion_text("tk_singl", 35));
    }
    EXPECT_EQ(&pdf_uline_processor::instance(), &first);
}

}  // namespace
