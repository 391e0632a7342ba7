/*
 * Implements the raw store interface on the Win32 ANSI registry calls and keeps no state: handles
 * are HKEYs cast to integers, and a failed call comes back as 0, false or a status.
 */
#pragma once
// The Windows registry behind our registry layer.

#include <string>

#include "app/registry.h"

namespace tarvik {

class WinRegistry : public Registry {
  public:
    Handle RootHandle(RegistryRoot root) override;
    Handle CreateKey(Handle parent, const std::string& path, KeyAccess access) override;
    Handle OpenKey(Handle parent, const std::string& path, KeyAccess access) override;
    QueryStatus QueryValue(Handle key, const std::string& name, RawValue* value) override;
    bool SetValue(Handle key, const std::string& name, uint32_t type, const std::string& data) override;
    void CloseKey(Handle key) override;
};

}  // namespace tarvik
