#include "explorer_command/module_lifetime.h"

namespace tarvik {
namespace {

// Explorer's surrogate calls the DLL from its STA threads, which may be more than one: interlocked.
LONG inUse = 0;
HMODULE thisModule = nullptr;

}  // namespace

void ModuleInUse() {
    InterlockedIncrement(&inUse);
}

void ModuleNoLongerInUse() {
    InterlockedDecrement(&inUse);
}

bool ModuleCanUnload() {
    return InterlockedCompareExchange(&inUse, 0, 0) == 0;
}

HMODULE ThisModule() {
    return thisModule;
}

void SetThisModule(HMODULE module) {
    thisModule = module;
}

}  // namespace tarvik
