add_executable(excel_common_test common_test.cpp)
target_link_libraries(excel_common_test PRIVATE excel_common GTest::gtest_main)
gtest_discover_tests(excel_common_test TEST_PREFIX "excel.common.")
