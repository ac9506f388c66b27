# The main window: the program's form with scripted dialogs and a recorder
# for the busy window, its batch with the fake and the real converter, and
# the real busy window and program on virtual X servers.
add_library(frontend_main_window_support STATIC ${CMAKE_CURRENT_LIST_DIR}/main_window_fixture.cpp)
target_include_directories(frontend_main_window_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(frontend_main_window_support PUBLIC frontend_forms frontend_test_support frontend_test_fixtures)

add_executable(frontend_main_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/frm_Main_add_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_Main_batch_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_Main_e2e_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_Main_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_Main_list_test.cpp)
target_link_libraries(frontend_main_window_tests PRIVATE frontend_main_window_support engine_resource qt_test_main)
target_compile_definitions(frontend_main_window_tests PRIVATE FAKE_ENGINE="$<TARGET_FILE:frontend_fake_engine>")
add_dependencies(frontend_main_window_tests frontend_fake_engine)
quorvin_offscreen_tests(frontend_main_window_tests "frontend.main_window.")

add_executable(frontend_main_window_xvfb_tests ${CMAKE_CURRENT_LIST_DIR}/frm_Main_xvfb_test.cpp)
target_link_libraries(frontend_main_window_xvfb_tests PRIVATE frontend_main_window_support quorvin_x11 qt_test_main
                                                               x11_test_support)
target_compile_definitions(frontend_main_window_xvfb_tests PRIVATE
    QUORVIN_GAUGE="$<TARGET_FILE:QuorvinGauge>" FAKE_ENGINE="$<TARGET_FILE:frontend_fake_engine>"
    TABULARK="$<TARGET_FILE:Tabulark>")
add_dependencies(frontend_main_window_xvfb_tests QuorvinGauge Tabulark frontend_fake_engine)
quorvin_xvfb_tests(frontend_main_window_xvfb_tests "frontend.main_window_x11.")

# The windows on an 800 x 600 screen at scale 2, where they are larger than it.
add_executable(frontend_small_screen_tests ${CMAKE_CURRENT_LIST_DIR}/small_screen_test.cpp)
target_link_libraries(frontend_small_screen_tests PRIVATE frontend_main_window_support qt_test_main x11_test_support)
target_compile_definitions(frontend_small_screen_tests PRIVATE QUORVIN_GAUGE="$<TARGET_FILE:QuorvinGauge>")
add_dependencies(frontend_small_screen_tests QuorvinGauge)
quorvin_xvfb_tests(frontend_small_screen_tests "frontend.small_screen." 800x600x24)
