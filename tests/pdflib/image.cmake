# Passing over inline images as the library's devices do.
add_executable(pdflib_image_test ${CMAKE_CURRENT_LIST_DIR}/image_data_test.cpp)
target_link_libraries(pdflib_image_test PRIVATE pdflib_image pdflib_raster GTest::gtest_main)
gtest_discover_tests(pdflib_image_test TEST_PREFIX "pdflib.image.")

# Image objects swapped for stand-ins before a page is rendered.
add_executable(pdflib_image_stand_ins_test ${CMAKE_CURRENT_LIST_DIR}/image_stand_ins_test.cpp)
target_link_libraries(pdflib_image_stand_ins_test PRIVATE pdflib_image testsupport GTest::gtest_main)
gtest_discover_tests(pdflib_image_stand_ins_test TEST_PREFIX "pdflib.image.")
