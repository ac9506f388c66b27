# Page layout: coalescing, regions and column groups, column grid.
add_executable(excel_layout_test
    ${CMAKE_CURRENT_LIST_DIR}/layout_column_grid_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_regions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_coalesce_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_robustness_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_pdf_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_row_index_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_number_tables_test.cpp
)
target_link_libraries(excel_layout_test PRIVATE excel_layout excel_text_test_device raster_harness
    testsupport GTest::gtest_main)
gtest_discover_tests(excel_layout_test TEST_PREFIX "excel.layout.")
