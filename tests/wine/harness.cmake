# The Wine test harness. One Wine environment (prefix, persistent wineserver, Xvfb display) serves
# a whole CTest run: the fixture tests wine_env_setup and wine_env_cleanup bracket every Wine test.
# The tests run the Windows programs of an x86_64 build, found in TARVIK_WIN64_DIR; our helper
# programs (probe.exe, engine_runner.exe) sit in its testbin folder.

set(TARVIK_WIN64_DIR "${PROJECT_SOURCE_DIR}/build/win64"
    CACHE PATH "The x86_64 Windows build whose programs the Wine tests run")

set(TARVIK_WINE_HARNESS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TARVIK_WINE_ENV_DIR ${CMAKE_BINARY_DIR}/wine-env)

add_test(NAME wine_env_setup
         COMMAND ${Python3_EXECUTABLE} ${TARVIK_WINE_HARNESS_DIR}/tarvik_wine.py setup ${TARVIK_WINE_ENV_DIR})
set_tests_properties(wine_env_setup PROPERTIES FIXTURES_SETUP wine_env LABELS wine TIMEOUT 300
                     ENVIRONMENT "TARVIK_WINE_PROGRAMS=${TARVIK_WIN64_DIR}/testbin")

add_test(NAME wine_env_cleanup
         COMMAND ${Python3_EXECUTABLE} ${TARVIK_WINE_HARNESS_DIR}/tarvik_wine.py cleanup ${TARVIK_WINE_ENV_DIR})
set_tests_properties(wine_env_cleanup PROPERTIES FIXTURES_CLEANUP wine_env LABELS wine TIMEOUT 120)

# tarvik_wine_test(<name> <python script> [args...])
# Registers a Wine test: the script (relative to the calling folder, or absolute) runs with the
# arguments and imports tarvik_wine. The tests share one display, so they never run at the same time.
# Change the TIMEOUT afterwards with set_tests_properties when a test needs more than 300 s.
function(tarvik_wine_test name script)
    get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script_path} ${ARGN})
    set(environment
        TARVIK_WINE_STATE=${TARVIK_WINE_ENV_DIR}/state.json
        TARVIK_WIN64_DIR=${TARVIK_WIN64_DIR}
        TARVIK_WINE_PROGRAMS=${TARVIK_WIN64_DIR}/testbin
        PYTHONPATH=${TARVIK_WINE_HARNESS_DIR}
        PYTHONDONTWRITEBYTECODE=1)
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine_env
        RESOURCE_LOCK wine_env
        LABELS wine
        TIMEOUT 300
        ENVIRONMENT "${environment}")
endfunction()
