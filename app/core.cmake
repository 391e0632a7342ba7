# The program's portable logic: command line, registry rules, shell verb, stored settings, browse
# selection and status. Tested natively against an in-memory registry.
tarvik_portable_library(tarvik_app_core
    command_line.cpp
    registry.cpp
    shell_verb.cpp
    stored_settings.cpp
    browse_selection.cpp
    browse_status.cpp
)
tarvik_portable_link(tarvik_app_core tarvik_texts)

if(TARVIK_WINDOWS)
    add_library(tarvik_app_win STATIC registry_win.cpp)
    target_link_libraries(tarvik_app_win PUBLIC tarvik_app_core advapi32)
    target_compile_options(tarvik_app_win PRIVATE ${TARVIK_WARNINGS})
else()
    include("${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz.cmake" OPTIONAL)
endif()
