add_executable(pdf_open_child ${CMAKE_CURRENT_LIST_DIR}/pdf_open_child.cpp)
target_link_libraries(pdf_open_child PRIVATE pdflib_open)

add_executable(pdflib_open_test ${CMAKE_CURRENT_LIST_DIR}/pdf_open_test.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/pdf_open_password_test.cpp)
target_link_libraries(pdflib_open_test PRIVATE pdflib_open testsupport GTest::gtest_main)
target_compile_definitions(pdflib_open_test PRIVATE PDF_OPEN_CHILD="$<TARGET_FILE:pdf_open_child>")
add_dependencies(pdflib_open_test pdf_open_child)
gtest_discover_tests(pdflib_open_test TEST_PREFIX "pdflib.open.")
