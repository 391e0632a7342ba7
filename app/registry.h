#pragma once
// Our registry layer: a raw store interface (the Win32 registry in registry_win.cpp, an in-memory
// store in the native tests) and a key class over it that holds the rules every caller shares: what
// counts as text, how text is stored, and the error messages the user sees.

#include <cstdint>
#include <optional>
#include <string>

#include "look/window/application_error.h"

namespace tarvik {

enum class RegistryRoot {
    kClassesRoot,  // HKEY_CLASSES_ROOT
    kCurrentUser,  // HKEY_CURRENT_USER
};

// Value types, numbered as the Windows registry numbers them.
enum RegistryType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
    kRegQword = 11,
};

enum class KeyAccess {
    kRead,
    kReadWrite,
    kAll,  // what Explorer's own keys under the classes root are opened with
};

class RegistryError : public ApplicationError {
  public:
    using ApplicationError::ApplicationError;
};

// The messages are part of what the user sees in the error box, word for word.
std::string SetDataFailedMessage(const std::string& valueName);
std::string GetDataFailedMessage(const std::string& valueName);
std::string InvalidDataTypeMessage(const std::string& valueName);
std::string CreateKeyFailedMessage(const std::string& keyName);

// The raw operations. Paths are relative to `parent` and "\"-separated, without a leading "\".
// Handle 0 never names a key.
class Registry {
  public:
    using Handle = std::uintptr_t;

    enum class QueryStatus { kOk, kMissing, kFailed };

    struct RawValue {
        uint32_t type = kRegNone;
        std::string data;  // exactly the stored bytes
    };

    virtual ~Registry() = default;

    // Not to be closed.
    virtual Handle RootHandle(RegistryRoot root) = 0;
    // Opens the key, creating it and any missing key on the way. 0 on failure.
    virtual Handle CreateKey(Handle parent, const std::string& path, KeyAccess access) = 0;
    // Opens an existing key. 0 when it is missing or cannot be opened.
    virtual Handle OpenKey(Handle parent, const std::string& path, KeyAccess access) = 0;
    virtual QueryStatus QueryValue(Handle key, const std::string& name, RawValue* value) = 0;
    virtual bool SetValue(Handle key, const std::string& name, uint32_t type, const std::string& data) = 0;
    virtual void CloseKey(Handle key) = 0;
};

// One open key, or none. Closes itself; a key moved from is left not open.
class RegistryKey {
  public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    ~RegistryKey();

    // Neither throws: when the key cannot be had, the result is a key that is not open, and what the
    // caller then does with it decides whether that is an error.
    static RegistryKey OpenOrCreate(Registry& registry, RegistryRoot root, const std::string& path, KeyAccess access);
    static RegistryKey OpenExisting(Registry& registry, RegistryRoot root, const std::string& path, KeyAccess access);
    RegistryKey OpenOrCreateSubKey(const std::string& path, KeyAccess access) const;
    RegistryKey OpenExistingSubKey(const std::string& path, KeyAccess access) const;

    bool IsOpen() const { return handle_ != 0; }
    void Close();

    // REG_SZ, or REG_EXPAND_SZ left unexpanded, less one trailing NUL if the data has one. Nothing when
    // the value does not exist. Throws RegistryError for another type, for a failed read and when no
    // key is open.
    std::optional<std::string> ReadText(const std::string& name) const;
    // Stores REG_SZ with one terminating NUL. Throws RegistryError when that fails or no key is open.
    void WriteText(const std::string& name, const std::string& text) const;

  private:
    RegistryKey(Registry* registry, Registry::Handle handle) : registry_(registry), handle_(handle) {}

    Registry* registry_ = nullptr;
    Registry::Handle handle_ = 0;
};

}  // namespace tarvik
