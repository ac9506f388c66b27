# How the front end ends: the signals that ask it to, its children tied to
# it, and what still runs when it exits without unwinding.
list(APPEND FRONTEND_LOGIC_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/child_ending.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ending_signals.cpp
     ${CMAKE_CURRENT_LIST_DIR}/exit_cleanup.cpp)
