# Page to worksheet: cell text, cell fonts, numbers and TextPage::dump.
add_library(excel_sheet STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CellText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CellNumber.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainLetters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetPlacement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPageCell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPageDump.cpp
)
target_include_directories(excel_sheet PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(excel_sheet PUBLIC excel_layout excel_text xls pdfr tk excel_common)
