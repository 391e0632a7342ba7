# The portable part of the window layer, tested natively: one library, each folder naming its own sources,
# from the bottom up.
include_guard(GLOBAL)
tarvik_portable_library(tarvik_look_core)
include("${CMAKE_CURRENT_LIST_DIR}/lettering/core.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/window/core.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/pictures/core.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/controls/core.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/form/core.cmake")
tarvik_portable_link(tarvik_look_core tarvik_texts)
