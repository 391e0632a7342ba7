#pragma once
// A function of a system library that the program needs only now and then, looked up on its first
// call instead of being imported: the library is then loaded when it is first wanted rather than at
// every start. Worth it for the sound library, whose loading opens the audio drivers and costs more
// under Wine than the whole main window does. Only the system folder is searched, so no library of
// the same name elsewhere (the program's folder, the current one) can stand in for it.

#include <windows.h>

namespace tarvik {

template <typename Function>
class LateBound {
  public:
    LateBound(const wchar_t* library, const char* name) : library_(library), name_(name) {}

    // The function, or null when the library or the function cannot be had; looked up once.
    Function* Get() {
        if (!looked_) {
            looked_ = true;
            const HMODULE module = LoadLibraryExW(library_, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            if (module != nullptr)
                function_ = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name_)));
        }
        return function_;
    }

  private:
    const wchar_t* library_;
    const char* name_;
    bool looked_ = false;
    Function* function_ = nullptr;
};

}  // namespace tarvik
