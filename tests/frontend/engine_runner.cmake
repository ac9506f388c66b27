# Tests of the batch's logic: a fake engine the tests script, and the real
# engine as the front end carries it.
add_executable(frontend_fake_engine ${CMAKE_CURRENT_LIST_DIR}/fake_engine.cpp)

add_executable(frontend_batch_tests
    ${CMAKE_CURRENT_LIST_DIR}/engine_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_e2e_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_extract_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_run_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/target_path_test.cpp
)
target_include_directories(frontend_batch_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(frontend_batch_tests PRIVATE frontend_logic engine_resource testsupport
                                                   frontend_test_fixtures qt_test_main)
target_compile_definitions(frontend_batch_tests PRIVATE
    FAKE_ENGINE="$<TARGET_FILE:frontend_fake_engine>"
    QUORVINCONV="$<TARGET_FILE:quorvinconv>")
add_dependencies(frontend_batch_tests frontend_fake_engine)
quorvin_offscreen_tests(frontend_batch_tests "frontend.batch.")
