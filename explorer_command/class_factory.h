#pragma once
// The class factory of our Explorer command, which DllGetClassObject hands out.

#include <windows.h>

#include <objbase.h>

namespace tarvik {

// Makes a new factory and hands out its interface `interfaceId` (IUnknown or IClassFactory).
HRESULT MakeClassFactory(REFIID interfaceId, void** object);

}  // namespace tarvik
