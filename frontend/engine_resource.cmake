# The engine inside the front end: the quorvinconv binary as the Qt resource
# ":/HELPCMD", in the static library engine_resource (with its init call), so
# Tabulark and the tests that need the real engine link the same bytes.
#
# The binary is stored uncompressed and patched into an object file by rcc's
# two-pass mode: compiled as a C array it would cost tens of seconds on every
# engine change, patched in it costs a fraction of one. The first pass records
# the engine's size and time, so it reruns whenever the engine is relinked,
# and so does everything after it.
set(_engine_qrc ${CMAKE_CURRENT_BINARY_DIR}/engine.qrc)
file(GENERATE OUTPUT ${_engine_qrc} CONTENT
"<RCC>
  <qresource prefix=\"/\">
    <file alias=\"HELPCMD\">$<TARGET_FILE:quorvinconv></file>
  </qresource>
</RCC>
")
set(_engine_rcc_options --no-compress --name engine)

set(_engine_pass1 ${CMAKE_CURRENT_BINARY_DIR}/qrc_engine_pass1.cpp)
add_custom_command(OUTPUT ${_engine_pass1}
                   COMMAND Qt6::rcc ${_engine_rcc_options} --pass 1 --output ${_engine_pass1} ${_engine_qrc}
                   DEPENDS quorvinconv ${_engine_qrc} Qt6::rcc
                   COMMENT "Embedding the engine (first pass)"
                   VERBATIM)
add_library(engine_resource_pass1 OBJECT ${_engine_pass1})
target_link_libraries(engine_resource_pass1 PRIVATE Qt6::Core)

set(_engine_object ${CMAKE_CURRENT_BINARY_DIR}/qrc_engine.o)
add_custom_command(OUTPUT ${_engine_object}
                   COMMAND Qt6::rcc ${_engine_rcc_options} --pass 2
                           --temp $<TARGET_OBJECTS:engine_resource_pass1> --output ${_engine_object} ${_engine_qrc}
                   DEPENDS engine_resource_pass1 $<TARGET_OBJECTS:engine_resource_pass1> quorvinconv Qt6::rcc
                   COMMENT "Embedding the engine (second pass)"
                   VERBATIM)
set_source_files_properties(${_engine_object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)

add_library(engine_resource STATIC ${CMAKE_CURRENT_LIST_DIR}/engine_resource.cpp ${_engine_object})
target_include_directories(engine_resource PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_resource PUBLIC Qt6::Core)
