# Two builds of one commit give the same program bytes, whatever their folders, clocks, time zones and umasks
# (tests/release checks it). The compiler and windres write no time of their own; what remains is here. The
# installer package's times and codes are installer/make_package.py's part.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # ld writes the time of the link into the PE header and into a DLL's export directory; with this it writes
    # 0 there, which Windows reads as "no time given".
    add_link_options(-Wl,--no-insert-timestamp)
    # No folder of this machine in what the compiler writes (__FILE__, debug information): the source folder
    # becomes "." and the build folder "build". GCC takes the last option that matches, so the build folder
    # inside the source folder (build/win32) maps to "build" as well. Each option quoted: a folder's path may
    # hold blanks.
    add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
endif()
