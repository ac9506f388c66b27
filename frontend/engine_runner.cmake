# The batch's own logic: the engine written out, its command, its run and
# the judgement of a row, and the rules for the workbook's path.
list(APPEND FRONTEND_LOGIC_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/engine_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_extract.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_launch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/engine_verdict.cpp
    ${CMAKE_CURRENT_LIST_DIR}/target_path.cpp
)
