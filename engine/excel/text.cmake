# The text layer: words, pools, lines and blocks, and the output font
# classification.
add_library(excel_text STATIC
    ${CMAKE_CURRENT_LIST_DIR}/OutputFont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextFontInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextWord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextBlock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextPage.cpp
)
target_include_directories(excel_text PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(excel_text PUBLIC tk excel_common poppler_private)
