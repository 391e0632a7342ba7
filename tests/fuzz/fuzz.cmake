# libFuzzer run of the command-line reader. The fuzzer needs clang++ and its fuzzer runtime, so it is
# built by a custom command beside the g++ build; without them only this test is left out.

set(fuzz_flags -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all ${TARVIK_WARNINGS})

find_program(TARVIK_CLANGXX NAMES clang++ clang++-14)
if(NOT TARVIK_CLANGXX)
    message(WARNING "clang++ not found: the command_line_fuzz test is left out.")
    return()
endif()

# Finding the compiler is not enough: Debian ships the fuzzer runtime separately (libclang-rt-14-dev).
set(probe_dir "${CMAKE_CURRENT_BINARY_DIR}/fuzz_probe")
file(WRITE "${probe_dir}/probe.cpp"
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
execute_process(
    COMMAND "${TARVIK_CLANGXX}" ${fuzz_flags} probe.cpp -o probe
    WORKING_DIRECTORY "${probe_dir}"
    RESULT_VARIABLE probe_result
    OUTPUT_QUIET ERROR_VARIABLE probe_error)
if(NOT probe_result EQUAL 0)
    message(WARNING "${TARVIK_CLANGXX} cannot link a libFuzzer target (is libclang-rt-14-dev installed?): "
                    "the command_line_fuzz test is left out.\n${probe_error}")
    return()
endif()

set(fuzz_dir "${PROJECT_SOURCE_DIR}/tests/fuzz")
set(fuzz_exe "${CMAKE_CURRENT_BINARY_DIR}/fuzz/command_line_fuzz")
add_custom_command(
    OUTPUT "${fuzz_exe}"
    COMMAND "${TARVIK_CLANGXX}" ${fuzz_flags} "-I${PROJECT_SOURCE_DIR}"
            "${fuzz_dir}/command_line_fuzz.cpp" "${PROJECT_SOURCE_DIR}/app/command_line.cpp" -o "${fuzz_exe}"
    DEPENDS "${fuzz_dir}/command_line_fuzz.cpp" "${PROJECT_SOURCE_DIR}/app/command_line.cpp"
            "${PROJECT_SOURCE_DIR}/app/command_line.h"
    COMMENT "Building the command-line fuzzer with clang++"
    VERBATIM)
add_custom_target(command_line_fuzz_target ALL DEPENDS "${fuzz_exe}")

# New inputs go to the build tree's corpus (listed first); the seeds in the source tree are only read.
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/fuzz/corpus")
add_test(NAME command_line_fuzz
         COMMAND "${fuzz_exe}" -max_total_time=20 -timeout=5 -max_len=12000
                 "-artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/fuzz/"
                 "${CMAKE_CURRENT_BINARY_DIR}/fuzz/corpus" "${fuzz_dir}/corpus")
set_tests_properties(command_line_fuzz PROPERTIES LABELS "native;fuzz" TIMEOUT 120)
