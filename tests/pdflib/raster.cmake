# Rule capture of the raster pass, through a harness that renders one page.
add_library(raster_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/raster_harness.cpp)
target_include_directories(raster_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(raster_harness PUBLIC pdflib_raster pdfr testsupport)

add_executable(pdflib_raster_test ${CMAKE_CURRENT_LIST_DIR}/raster_test.cpp ${CMAKE_CURRENT_LIST_DIR}/raster_groups_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/raster_dash_test.cpp)
target_link_libraries(pdflib_raster_test PRIVATE raster_harness GTest::gtest_main)
gtest_discover_tests(pdflib_raster_test TEST_PREFIX "pdflib.raster.")
