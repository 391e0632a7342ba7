# The Wine test harness. One Wine environment (prefix, persistent wineserver, Xvfb display) serves
# a whole CTest run: the fixture tests wine_env_setup and wine_env_cleanup bracket every Wine test.
# The tests run the Windows programs of an x86_64 build, found in TARVIK_WIN64_DIR; our helper
# programs (probe.exe, engine_runner.exe) sit in its testbin folder. Each test runs a second time, named
# <name>_win32, against the shipped i686 build in TARVIK_WIN32_DIR; on a machine that cannot run 32-bit code
# (or has no wine32) that run reports itself skipped with the reason.

set(TARVIK_WIN64_DIR "${PROJECT_SOURCE_DIR}/build/win64"
    CACHE PATH "The x86_64 Windows build whose programs the Wine tests run")
set(TARVIK_WIN32_DIR "${PROJECT_SOURCE_DIR}/build/win32"
    CACHE PATH "The shipped i686 Windows build, whose programs the <name>_win32 Wine tests run")
# The exit code with which a test says it was skipped (CTest's SKIP_RETURN_CODE).
set(TARVIK_WINE_SKIPPED 77)

set(TARVIK_WINE_HARNESS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TARVIK_WINE_ENV_DIR ${CMAKE_BINARY_DIR}/wine-env)

add_test(NAME wine_env_setup
         COMMAND ${Python3_EXECUTABLE} ${TARVIK_WINE_HARNESS_DIR}/tarvik_wine.py setup ${TARVIK_WINE_ENV_DIR})
set_tests_properties(wine_env_setup PROPERTIES FIXTURES_SETUP wine_env LABELS wine TIMEOUT 300
                     ENVIRONMENT "TARVIK_WINE_PROGRAMS=${TARVIK_WIN64_DIR}/testbin")

add_test(NAME wine_env_cleanup
         COMMAND ${Python3_EXECUTABLE} ${TARVIK_WINE_HARNESS_DIR}/tarvik_wine.py cleanup ${TARVIK_WINE_ENV_DIR})
set_tests_properties(wine_env_cleanup PROPERTIES FIXTURES_CLEANUP wine_env LABELS wine TIMEOUT 120)

# tarvik_wine_test(<name> <python script> [NO_WIN32] [args...])
# Registers a Wine test: the script (relative to the calling folder, or absolute) runs with the
# arguments and imports tarvik_wine. The tests share one display, so they never run at the same time.
# Unless NO_WIN32 is given, the same script is registered again as <name>_win32 for the i686 build.
# Change the TIMEOUT afterwards with set_tests_properties when a test needs more than 300 s; the
# <name>_win32 runs get 900 s, as the 32-bit half of Wine starts its programs more slowly.
function(tarvik_wine_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_WIN32" "" "")
    get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    _tarvik_add_wine_test(${name} ${script_path} ${TARVIK_WIN64_DIR} 64 300 "${arg_UNPARSED_ARGUMENTS}")
    if(NOT arg_NO_WIN32)
        _tarvik_add_wine_test(${name}_win32 ${script_path} ${TARVIK_WIN32_DIR} 32 900 "${arg_UNPARSED_ARGUMENTS}")
    endif()
endfunction()

function(_tarvik_add_wine_test name script_path programs_dir bits timeout arguments)
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script_path} ${arguments})
    set(environment
        TARVIK_WINE_STATE=${TARVIK_WINE_ENV_DIR}/state.json
        TARVIK_WIN64_DIR=${programs_dir}
        TARVIK_WINE_PROGRAMS=${programs_dir}/testbin
        TARVIK_WINE_BITS=${bits}
        PYTHONPATH=${TARVIK_WINE_HARNESS_DIR}
        PYTHONDONTWRITEBYTECODE=1)
    set(labels wine)
    if(bits EQUAL 32)
        list(APPEND labels wine32)
    endif()
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine_env
        RESOURCE_LOCK wine_env
        LABELS "${labels}"
        TIMEOUT ${timeout}
        SKIP_RETURN_CODE ${TARVIK_WINE_SKIPPED}
        ENVIRONMENT "${environment}")
endfunction()
