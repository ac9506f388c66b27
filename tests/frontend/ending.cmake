# The front end's ending: its pieces on their own, and the program told to
# end in every way, with a document pending and a conversion running, on
# virtual X servers.
add_executable(frontend_ending_tests ${CMAKE_CURRENT_LIST_DIR}/ending_test.cpp)
target_link_libraries(frontend_ending_tests PRIVATE frontend_test_support qt_test_main)
quorvin_offscreen_tests(frontend_ending_tests "frontend.ending.")

add_executable(frontend_ending_driver ${CMAKE_CURRENT_LIST_DIR}/ending_driver.cpp)
target_link_libraries(frontend_ending_driver PRIVATE frontend_forms frontend_test_support)
target_compile_definitions(frontend_ending_driver PRIVATE
    QUORVIN_GAUGE="$<TARGET_FILE:QuorvinGauge>" FAKE_ENGINE="$<TARGET_FILE:frontend_fake_engine>")

add_executable(frontend_ending_xvfb_tests ${CMAKE_CURRENT_LIST_DIR}/ending_xvfb_test.cpp)
target_link_libraries(frontend_ending_xvfb_tests PRIVATE frontend_test_support frontend_test_fixtures
                                                          x11_test_support qt_test_main)
target_compile_definitions(frontend_ending_xvfb_tests PRIVATE
    QUORVIN_GAUGE="$<TARGET_FILE:QuorvinGauge>" ENDING_DRIVER="$<TARGET_FILE:frontend_ending_driver>"
    FAKE_ENGINE="$<TARGET_FILE:frontend_fake_engine>")
add_dependencies(frontend_ending_xvfb_tests frontend_ending_driver QuorvinGauge frontend_fake_engine)
quorvin_xvfb_tests(frontend_ending_xvfb_tests "frontend.ending_x11.")
