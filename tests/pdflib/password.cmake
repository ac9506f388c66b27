add_executable(pdflib_password_test ${CMAKE_CURRENT_LIST_DIR}/pdf_password_test.cpp)
target_link_libraries(pdflib_password_test PRIVATE pdf_password GTest::gtest_main)
gtest_discover_tests(pdflib_password_test TEST_PREFIX "pdflib.password.")
