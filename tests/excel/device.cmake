# The text output device alone.
add_executable(excel_device_test ${CMAKE_CURRENT_LIST_DIR}/device_test.cpp)
# The device reads the converter's table-recognition flag, so the converter links too.
target_link_libraries(excel_device_test PRIVATE excel_device driver testsupport GTest::gtest_main)
gtest_discover_tests(excel_device_test TEST_PREFIX "excel.device.")
