# Line building on a page where tens of thousands of different glyphs are
# drawn on top of each other: the indexed searches against the
# straightforward ones they replace, and the whole page coalescing.
add_executable(text_bench
    ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/excel/text/text_block_reference.cpp)
target_include_directories(text_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests/excel/text)
target_link_libraries(text_bench PRIVATE excel_layout excel_text benchmark::benchmark)
