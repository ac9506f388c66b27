# Bounding and re-encoding of typed passwords; shared with the front end.
add_library(pdf_password STATIC ${CMAKE_CURRENT_LIST_DIR}/pdf_password.cpp)
target_include_directories(pdf_password PUBLIC ${CMAKE_CURRENT_LIST_DIR})
