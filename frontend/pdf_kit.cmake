# The PDF kit: Poppler analyses, qpdf writes the unencrypted copy; passwords
# are bounded by the engine's routine and the library kept silent by its
# reporter.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
add_library(frontend_qpdf INTERFACE)
target_link_libraries(frontend_qpdf INTERFACE PkgConfig::QPDF)
# qpdf's headers warn unless told which smart-pointer API the code expects.
target_compile_definitions(frontend_qpdf INTERFACE POINTERHOLDER_TRANSITION=4)
list(APPEND FRONTEND_LOGIC_SOURCES ${CMAKE_CURRENT_LIST_DIR}/pdf_kit.cpp)
list(APPEND FRONTEND_LOGIC_LIBS poppler_private pdf_password pdflib_open frontend_qpdf)
