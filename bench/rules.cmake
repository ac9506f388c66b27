# Raster pass plus table recognition on pages with thousands of rules.
add_executable(rules_bench ${CMAKE_CURRENT_LIST_DIR}/rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE pdflib_raster pdfr benchmark::benchmark)
