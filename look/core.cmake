# The portable part of the window layer, tested natively.
include_guard(GLOBAL)
tarvik_portable_library(tarvik_look_core ${CMAKE_CURRENT_LIST_DIR}/error_text.cpp)
