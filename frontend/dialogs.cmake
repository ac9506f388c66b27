# The three dialogs (options, password, about), the main window's output
# group and the pictures they show.
set(QUORVIN_HOME_URL "https://www.example.org/" CACHE STRING
    "Home page the about box's Home link opens")
set(QUORVIN_SUPPORT_MAIL "support@example.org" CACHE STRING
    "Address the about box's Feedback link writes to")

qt_add_resources(_form_pictures ${CMAKE_CURRENT_LIST_DIR}/frontend_forms.qrc)
list(APPEND FRONTEND_FORMS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/form_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_Params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_Password.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frm_About.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_setting_group.cpp
  ${_form_pictures})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/frm_About.cpp PROPERTIES COMPILE_DEFINITIONS
  "QUORVIN_HOME_URL=\"${QUORVIN_HOME_URL}\";QUORVIN_SUPPORT_MAIL=\"${QUORVIN_SUPPORT_MAIL}\"")
