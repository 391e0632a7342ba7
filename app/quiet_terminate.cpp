// The C++ runtime's default terminate handler writes the type of the exception that ended the program
// to stderr, demangled, and so links the whole demangler into the exe (about 75 KB of its 420). This
// program has no stderr to write to, and every exception of a handler is caught where the message was
// dispatched (GuardedCall); terminate is only reached by a fault of the program itself. It ends the
// program as the default does, by abort(), without the text.

#include <cstdlib>

namespace __gnu_cxx {

[[noreturn]] void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
