# The front end's shared routines, its modal seams, the CD-ROM test and the
# settings file.
list(APPEND FRONTEND_LOGIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/untCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdrom_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_file.cpp)
