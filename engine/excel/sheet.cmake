# Page to worksheet: cell text, cell fonts, numbers and TextPage::dump.
add_library(excel_sheet STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/CellText.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CellNumber.cpp
)
target_include_directories(excel_sheet PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(excel_sheet PUBLIC tk excel_common)
