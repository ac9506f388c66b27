# The text pass's output device: characters into the text layer, pages into
# the workbook.
add_library(excel_device STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ExcelOutputDev.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPageTurn.cpp
)
target_include_directories(excel_device PUBLIC ${CMAKE_CURRENT_LIST_DIR}
    # The converter's header, for its table-recognition flag.
    PRIVATE ${PROJECT_SOURCE_DIR}/engine/driver)
target_link_libraries(excel_device PUBLIC excel_sheet excel_layout excel_text pdflib_image pdfr xls tk poppler_private)
