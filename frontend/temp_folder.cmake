# The front end's private temporary folder.
list(APPEND FRONTEND_LOGIC_SOURCES ${CMAKE_CURRENT_LIST_DIR}/temp_folder.cpp)
