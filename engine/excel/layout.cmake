# Page layout: page coalescing, regions and column groups, the column grid.
add_library(excel_layout STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/TextPageCoalesce.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TextColumnGroup.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TextRegion.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PageRegionsBuilding.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ColumnGrid.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LayoutTables.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/NumberColumnTables.cpp
)
target_include_directories(excel_layout PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(excel_layout PUBLIC excel_text pdfr tk excel_common
    # The label cell's length limit.
    xls)
