# The portable part of the window layer, tested natively.
include_guard(GLOBAL)
tarvik_portable_library(tarvik_look_core
    "${CMAKE_CURRENT_LIST_DIR}/form/accelerator.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/button_face.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/window/centred_position.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/window/display_scale.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/drawn_cursor.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/drawn_glyphs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/drawn_logo.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/window/error_text.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/controls/path_ellipsis.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/canvas.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/recipe.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pictures/shapes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/lettering/window_face.cpp"
)
tarvik_portable_link(tarvik_look_core tarvik_texts)
