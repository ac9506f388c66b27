# Document opening with the engine's messages, and the silent diagnostics reporter.
add_library(pdflib_open STATIC
    ${CMAKE_CURRENT_LIST_DIR}/pdf_open.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_silent_error.cpp
)
target_include_directories(pdflib_open PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pdflib_open PUBLIC tk pdf_password poppler_private)
