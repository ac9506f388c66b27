# Text-pass test device, shared by the layout and worksheet tests.
add_library(excel_text_test_device STATIC ${CMAKE_CURRENT_LIST_DIR}/text_test_device.cpp)
target_include_directories(excel_text_test_device PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(excel_text_test_device PUBLIC excel_text poppler_private)

add_executable(excel_text_test
    ${CMAKE_CURRENT_LIST_DIR}/text_font_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_word_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_block_index_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_pool_index_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_block_reference.cpp
)
target_link_libraries(excel_text_test PRIVATE excel_text_test_device testsupport GTest::gtest_main)
gtest_discover_tests(excel_text_test TEST_PREFIX "excel.text.")
