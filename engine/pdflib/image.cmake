# Skipping the data of images the engine's devices do not draw.
add_library(pdflib_image STATIC
    ${CMAKE_CURRENT_LIST_DIR}/pdf_image_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pdf_image_stand_ins.cpp
)
target_include_directories(pdflib_image PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pdflib_image PUBLIC poppler_private)
