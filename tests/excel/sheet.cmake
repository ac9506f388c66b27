add_executable(excel_sheet_cell_test
    ${CMAKE_CURRENT_LIST_DIR}/sheet_cell_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_cell_number_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_cell_font_test.cpp
)
target_link_libraries(excel_sheet_cell_test PRIVATE excel_sheet GTest::gtest_main)
gtest_discover_tests(excel_sheet_cell_test TEST_PREFIX "excel.sheet.")

# Whole pages through the text pass and dump, read back with xlrd.
add_executable(excel_sheet_dump_test
    ${CMAKE_CURRENT_LIST_DIR}/sheet_dump_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_lines_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_region_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_hostile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_ruled_tables_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_characters_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sheet_merged_ranges_test.cpp
)
target_link_libraries(excel_sheet_dump_test PRIVATE excel_sheet excel_text_test_device raster_harness testsupport
    GTest::gtest_main)
gtest_discover_tests(excel_sheet_dump_test TEST_PREFIX "excel.sheet.")
