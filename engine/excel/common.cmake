# Header-only helpers shared by the text layer and table recognition.
add_library(excel_common INTERFACE)
target_include_directories(excel_common INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
