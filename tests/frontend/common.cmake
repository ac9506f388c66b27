# Tests of the shared routines and the settings file, and the stand-ins that
# answer the front end's modal questions for every front-end test program.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(frontend_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/scripted_ui.cpp)
target_include_directories(frontend_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(frontend_test_support PUBLIC frontend_logic Qt6::Test)
set_target_properties(frontend_test_support PROPERTIES AUTOMOC ON)

add_executable(frontend_common_tests
  ${CMAKE_CURRENT_LIST_DIR}/untCommon_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_file_test.cpp)
target_link_libraries(frontend_common_tests PRIVATE frontend_test_support qt_test_main)
quorvin_offscreen_tests(frontend_common_tests "frontend.common.")
