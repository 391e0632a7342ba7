# The sources of this folder that build everywhere and are tested natively, in the window layer's portable library.
tarvik_portable_sources(tarvik_look_core
    "${CMAKE_CURRENT_LIST_DIR}/centred_position.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/display_scale.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/error_text.cpp"
)
