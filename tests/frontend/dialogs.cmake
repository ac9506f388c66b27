# Tests of the three dialogs and the main window's output group.
add_executable(frontend_dialogs_tests
  ${CMAKE_CURRENT_LIST_DIR}/form_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_Params_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_Password_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_About_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_setting_group_test.cpp)
target_link_libraries(frontend_dialogs_tests PRIVATE frontend_forms frontend_test_support qt_test_main)
target_compile_definitions(frontend_dialogs_tests PRIVATE
  QUORVIN_HOME_URL="${QUORVIN_HOME_URL}" QUORVIN_SUPPORT_MAIL="${QUORVIN_SUPPORT_MAIL}")
quorvin_offscreen_tests(frontend_dialogs_tests "frontend.dialogs.")
