add_executable(excel_sheet_cell_test
    ${CMAKE_CURRENT_SOURCE_DIR}/sheet_cell_text_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sheet_cell_number_test.cpp
)
target_link_libraries(excel_sheet_cell_test PRIVATE excel_sheet GTest::gtest_main)
gtest_discover_tests(excel_sheet_cell_test TEST_PREFIX "excel.sheet.")
