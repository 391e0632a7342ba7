# The About window's texts, portable so that they are tested natively. Included from about/ in the
# Windows build and from the top for the native one; the guard keeps it to one definition.
include_guard(GLOBAL)
tarvik_portable_library(tarvik_about_core "${CMAKE_CURRENT_LIST_DIR}/about_texts.cpp")
tarvik_portable_link(tarvik_about_core tarvik_texts)
