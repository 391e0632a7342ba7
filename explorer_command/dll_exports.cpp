// What TarvikAttributesShell.dll exports (TarvikAttributesShell.def): the class object of our
// Explorer command and whether the DLL may go. The sparse package declares the class, so the DLL
// writes no registration of its own.

#include <windows.h>

#include "explorer_command/class_factory.h"
#include "explorer_command/explorer_command_id.h"
#include "explorer_command/module_lifetime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        tarvik::SetThisModule(instance);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, LPVOID* object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (classId != tarvik::kExplorerCommandClsid)
        return CLASS_E_CLASSNOTAVAILABLE;
    return tarvik::MakeClassFactory(interfaceId, object);
}

STDAPI DllCanUnloadNow() {
    return tarvik::ModuleCanUnload() ? S_OK : S_FALSE;
}
