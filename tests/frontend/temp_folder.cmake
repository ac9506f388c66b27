# The private temporary folder, with the PDF kit writing working copies into it.
add_executable(frontend_temp_folder_test ${CMAKE_CURRENT_LIST_DIR}/temp_folder_test.cpp)
target_link_libraries(frontend_temp_folder_test PRIVATE frontend_logic frontend_test_fixtures qt_test_main)
quorvin_offscreen_tests(frontend_temp_folder_test "frontend.temp_folder.")
