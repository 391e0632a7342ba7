# The Windows program, TarvikAttributes.exe, in the top of the build folder.
add_executable(TarvikAttributes WIN32
    main.cpp
    attributes_main.cpp
    main_window_boxes.cpp
    main_window_status.cpp
    browse_folder_dialog.cpp
    quiet_terminate.cpp
    library_string_members.cpp
    library_throws.cpp
)
target_compile_options(TarvikAttributes PRIVATE ${TARVIK_WARNINGS})
target_link_libraries(TarvikAttributes PRIVATE
    tarvik_about tarvik_look tarvik_app_win tarvik_app_core tarvik_engine_win tarvik_engine tarvik_texts tarvik_winapi
    tarvik_resources shell32 shlwapi ole32 user32 gdi32)
set_target_properties(TarvikAttributes PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
# These replace parts of the C++ runtime at link time and must stay objects of their own.
set_source_files_properties(quiet_terminate.cpp library_string_members.cpp library_throws.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
