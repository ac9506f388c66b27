# The busy-window control with the real QuorvinGauge, on virtual X servers.
add_executable(frontend_busy_window_tests ${CMAKE_CURRENT_LIST_DIR}/busy_window_test.cpp)
target_link_libraries(frontend_busy_window_tests PRIVATE frontend_logic quorvin_x11 qt_test_main testsupport
                                                         x11_test_support)
target_compile_definitions(frontend_busy_window_tests PRIVATE QUORVIN_GAUGE="$<TARGET_FILE:QuorvinGauge>")
add_dependencies(frontend_busy_window_tests QuorvinGauge)
quorvin_xvfb_tests(frontend_busy_window_tests "frontend.busy_window.")
