// The library's own objects that the program links anyway (the random device, behind the old-ABI
// string; the small-string helper of its exceptions) call three std::string members out of line.
// Were they left undefined, the linker would take them from the library's std::string instantiation
// object, and with it every other member (about 30 KB). Instantiated here, they are found first.

#include <string>

template std::string::pointer std::string::_M_create(std::string::size_type&, std::string::size_type);
template void std::string::_M_assign(const std::string&);
template int std::string::compare(const char*) const;
