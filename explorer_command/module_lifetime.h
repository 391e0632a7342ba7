#pragma once
// What keeps the DLL loaded: every object of ours alive (commands and class factories) and every
// IClassFactory::LockServer(TRUE) not yet undone. DllCanUnloadNow answers from this one count.

#include <windows.h>

#include <objbase.h>

namespace tarvik {

void ModuleInUse();
void ModuleNoLongerInUse();
bool ModuleCanUnload();

// The DLL's own handle, kept by DllMain, so that it finds the folder it was loaded from.
HMODULE ThisModule();
void SetThisModule(HMODULE module);

// Counts one object of ours for as long as it lives.
class CountedObject {
  public:
    CountedObject() { ModuleInUse(); }
    ~CountedObject() { ModuleNoLongerInUse(); }
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;
};

}  // namespace tarvik
