# The Wine test harness. One Wine environment (prefix, persistent wineserver, Xvfb display) serves
# a whole CTest run: the fixture tests wine_env_setup and wine_env_cleanup bracket every Wine test,
# and the cleanup prints how many times Wine had to be asked twice (and fails above the budget).
#
# A test of what the user sees runs once, on the shipped i686 program (TARVIK_WIN32_DIR) where the
# machine runs 32-bit code, else on the x86_64 build of the same sources (TARVIK_WIN64_DIR); the
# harness decides when the test starts. A test registered with BOTH_BUILDS runs on each build:
# <name> on the x86_64 one and <name>_win32 on the i686 one, which reports itself skipped, with the
# reason, where 32-bit code cannot run. The probe, which reads windows, files and the registry for
# every test, is always the x86_64 one.

set(TARVIK_WIN64_DIR "${PROJECT_SOURCE_DIR}/build/win64"
    CACHE PATH "The x86_64 Windows build whose programs the Wine tests run")
set(TARVIK_WIN32_DIR "${PROJECT_SOURCE_DIR}/build/win32"
    CACHE PATH "The shipped i686 Windows build, whose programs the Wine tests run where 32-bit code runs")
# The exit code with which a test says it was skipped (CTest's SKIP_RETURN_CODE).
set(TARVIK_WINE_SKIPPED 77)

set(TARVIK_WINE_HARNESS_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(TARVIK_WINE_ENV_DIR "${CMAKE_BINARY_DIR}/wine-env")
set(TARVIK_WINE_COMMON_ENVIRONMENT
    "TARVIK_WINE_PROBE=${TARVIK_WIN64_DIR}/testbin/probe.exe"
    "TARVIK_WINE_RETRY_LOG=${TARVIK_WINE_ENV_DIR}/retries.log"
    "PYTHONPATH=${TARVIK_WINE_HARNESS_DIR}"
    PYTHONDONTWRITEBYTECODE=1)

add_test(NAME wine_env_setup COMMAND "${Python3_EXECUTABLE}" -m tarvik_wine setup "${TARVIK_WINE_ENV_DIR}")
set_tests_properties(wine_env_setup PROPERTIES FIXTURES_SETUP wine_env LABELS wine TIMEOUT 300
                     ENVIRONMENT "${TARVIK_WINE_COMMON_ENVIRONMENT}")

add_test(NAME wine_env_cleanup COMMAND "${Python3_EXECUTABLE}" -m tarvik_wine cleanup "${TARVIK_WINE_ENV_DIR}")
set_tests_properties(wine_env_cleanup PROPERTIES FIXTURES_CLEANUP wine_env LABELS wine TIMEOUT 120
                     ENVIRONMENT "${TARVIK_WINE_COMMON_ENVIRONMENT}")

# tarvik_wine_test(<name> <python script> [BOTH_BUILDS | X86_64_ONLY] [args...])
# Registers a Wine test: the script (relative to the calling folder, or absolute) runs with the
# arguments and imports tarvik_wine. The tests share one display, so they never run at the same time.
# X86_64_ONLY runs it on the x86_64 build alone, for what only that build makes (the Explorer
# command's DLL).
# Change the TIMEOUT afterwards with set_tests_properties when a test needs more than 300 s.
function(tarvik_wine_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "BOTH_BUILDS;X86_64_ONLY" "" "")
    get_filename_component(script_path "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(arg_BOTH_BUILDS)
        _tarvik_add_wine_test(${name} "${script_path}" 64 "${arg_UNPARSED_ARGUMENTS}")
        _tarvik_add_wine_test(${name}_win32 "${script_path}" 32 "${arg_UNPARSED_ARGUMENTS}")
    elseif(arg_X86_64_ONLY)
        _tarvik_add_wine_test(${name} "${script_path}" 64 "${arg_UNPARSED_ARGUMENTS}")
    else()
        _tarvik_add_wine_test(${name} "${script_path}" auto "${arg_UNPARSED_ARGUMENTS}")
    endif()
endfunction()

function(_tarvik_add_wine_test name script_path bits arguments)
    add_test(NAME ${name} COMMAND "${Python3_EXECUTABLE}" "${script_path}" ${arguments})
    if(bits STREQUAL "32")
        set(programs_dir "${TARVIK_WIN32_DIR}")
    else()
        set(programs_dir "${TARVIK_WIN64_DIR}")
    endif()
    set(environment
        ${TARVIK_WINE_COMMON_ENVIRONMENT}
        "TARVIK_WINE_STATE=${TARVIK_WINE_ENV_DIR}/state.json"
        TARVIK_WINE_TEST=${name}
        "TARVIK_WIN64_DIR=${programs_dir}"
        "TARVIK_WINE_PROGRAMS=${programs_dir}/testbin"
        "TARVIK_WINE_BUILD_32=${TARVIK_WIN32_DIR}"
        "TARVIK_WINE_BUILD_64=${TARVIK_WIN64_DIR}"
        TARVIK_WINE_BITS=${bits})
    set(labels wine)
    if(bits STREQUAL "32")
        list(APPEND labels wine32)
    endif()
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine_env
        RESOURCE_LOCK wine_env
        LABELS "${labels}"
        TIMEOUT 300
        SKIP_RETURN_CODE ${TARVIK_WINE_SKIPPED}
        ENVIRONMENT "${environment}")
endfunction()
