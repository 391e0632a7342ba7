# The portable part of the window layer, tested natively.
include_guard(GLOBAL)
tarvik_portable_library(tarvik_look_core
    "${CMAKE_CURRENT_LIST_DIR}/accelerator.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/button_face.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/centred_position.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/display_scale.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_cursor.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_glyphs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/drawn_logo.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/error_text.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/path_ellipsis.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/picture_canvas.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/picture_recipe.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/picture_shapes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/window_face.cpp"
)
tarvik_portable_link(tarvik_look_core tarvik_texts)
