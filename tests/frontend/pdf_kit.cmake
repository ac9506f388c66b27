# The PDF kit, on fixtures from the test support's writer and qpdf.
add_library(frontend_test_fixtures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/pdf_fixtures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unwritable_folder.cpp)
target_include_directories(frontend_test_fixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(frontend_test_fixtures PUBLIC testsupport pdflib_open poppler_private)

add_executable(frontend_pdf_kit_test ${CMAKE_CURRENT_LIST_DIR}/pdf_kit_test.cpp)
target_link_libraries(frontend_pdf_kit_test PRIVATE frontend_logic frontend_test_fixtures qt_test_main)
quorvin_offscreen_tests(frontend_pdf_kit_test "frontend.pdf_kit.")
