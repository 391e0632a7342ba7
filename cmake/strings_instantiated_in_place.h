// Force-included into every C++ file of the Windows builds (see CMakeLists.txt).
//
// The library declares std::string and std::wstring as instantiated inside itself, so each use links
// its whole instantiation object (every member, about 30 KB each with their unwind tables). On these
// targets the linker keeps every .eh_frame, and through it every function it describes, so
// --gc-sections cannot drop the members nothing calls. Lifting those declarations (the library's own
// switch for basic_string alone, which its checked mode also uses) makes each file instantiate the
// members it uses and nothing else.
#pragma once

#include <bits/c++config.h>

#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
