# The busy-window control: runs QuorvinGauge and closes it through the X11 layer.
list(APPEND FRONTEND_LOGIC_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/busy_window.cpp
     ${CMAKE_CURRENT_LIST_DIR}/busy_window.h)
list(APPEND FRONTEND_LOGIC_LIBS quorvin_x11)
