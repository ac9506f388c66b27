# The raster device of the rule pass.
add_library(pdflib_raster STATIC
    ${CMAKE_CURRENT_LIST_DIR}/pdf_raster_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_raster_geometry.cpp
)
target_include_directories(pdflib_raster PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pdflib_raster PUBLIC pdflib_image tk pdfr poppler_private)
