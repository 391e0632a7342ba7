# The sources of this folder that build everywhere and are tested natively, in the window layer's portable library.
tarvik_portable_sources(tarvik_look_core
    "${CMAKE_CURRENT_LIST_DIR}/button_face.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_cursor.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_glyphs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_logo.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/canvas.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/recipe.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/shapes.cpp"
)
