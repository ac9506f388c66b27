# The main window: the document list and its records, the drop rule, the
# handlers' guard and what the window takes from outside (logic); the form
# and its pictures (forms), and the program's run from start to end. The
# program itself is in CMakeLists.txt.
list(APPEND FRONTEND_LOGIC_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/document_list.cpp
     ${CMAKE_CURRENT_LIST_DIR}/document_list.h
     ${CMAKE_CURRENT_LIST_DIR}/dropped_files.cpp
     ${CMAKE_CURRENT_LIST_DIR}/handler_guard.cpp
     ${CMAKE_CURRENT_LIST_DIR}/main_window_context.cpp
     ${CMAKE_CURRENT_LIST_DIR}/pdf_state.h)
list(APPEND FRONTEND_FORMS_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/frm_Main.cpp
     ${CMAKE_CURRENT_LIST_DIR}/frm_Main.h
     ${CMAKE_CURRENT_LIST_DIR}/frm_Main_add.cpp
     ${CMAKE_CURRENT_LIST_DIR}/frm_Main_convert.cpp
     ${CMAKE_CURRENT_LIST_DIR}/frm_Main_texts.h
     ${CMAKE_CURRENT_LIST_DIR}/front_end_run.cpp
     ${CMAKE_CURRENT_LIST_DIR}/main_pictures.cpp)
