# The sources of this folder that build everywhere and are tested natively, in the window layer's portable library.
tarvik_portable_sources(tarvik_look_core
    "${CMAKE_CURRENT_LIST_DIR}/path_ellipsis.cpp"
)
