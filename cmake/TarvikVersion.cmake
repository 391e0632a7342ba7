# The program's version lives in one place, the version record of resources/TarvikAttributes.rc
# (FILEVERSION a, b, c, d); the project and the installer package take it from there.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../resources/TarvikAttributes.rc" tarvik_file_version_line
     REGEX "^FILEVERSION[ \t]+[0-9]+[ \t]*,[ \t]*[0-9]+[ \t]*,[ \t]*[0-9]+[ \t]*,[ \t]*[0-9]+")
if(NOT tarvik_file_version_line)
    message(FATAL_ERROR "no FILEVERSION line in resources/TarvikAttributes.rc")
endif()
string(REGEX MATCHALL "[0-9]+" tarvik_version_numbers "${tarvik_file_version_line}")
list(JOIN tarvik_version_numbers "." TARVIK_VERSION)
