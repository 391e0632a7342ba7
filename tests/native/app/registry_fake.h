#pragma once
// An in-memory registry for the native tests: keys and typed values, case-insensitive like the real
// one, a log of successful writes, a count of open handles, and operations that can be told to fail.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/registry.h"

namespace tarvik {

class FakeRegistry : public Registry {
  public:
    struct Write {
        RegistryRoot root;
        std::string key;
        std::string name;
        uint32_t type;
        std::string data;
    };

    // Set-up, bypassing failures and the write log. Creates the key and any key on the way.
    void PutKey(RegistryRoot root, const std::string& path);
    void PutValue(RegistryRoot root,
                  const std::string& key,
                  const std::string& name,
                  uint32_t type,
                  const std::string& data);
    // Stores text the way the program does: REG_SZ with one terminating NUL.
    void PutText(RegistryRoot root, const std::string& key, const std::string& name, const std::string& text);

    // Creating `path` or any key below it fails; "" stands for the whole root.
    void FailCreate(RegistryRoot root, const std::string& path);
    void FailSet(RegistryRoot root, const std::string& key, const std::string& name);
    void FailQuery(RegistryRoot root, const std::string& key, const std::string& name);
    void ClearFailures();

    bool HasKey(RegistryRoot root, const std::string& path) const;
    std::optional<RawValue> GetValue(RegistryRoot root, const std::string& key, const std::string& name) const;
    // Text of a value stored as the program stores it; nothing when missing or stored otherwise.
    std::optional<std::string> GetText(RegistryRoot root, const std::string& key, const std::string& name) const;
    // In the order in which they were first stored.
    std::vector<std::string> ValueNames(RegistryRoot root, const std::string& key) const;
    std::size_t KeyCount() const { return keys_.size(); }
    const std::vector<Write>& Writes() const { return writes_; }
    std::size_t OpenHandles() const { return handles_.size(); }

    Handle RootHandle(RegistryRoot root) override;
    Handle CreateKey(Handle parent, const std::string& path, KeyAccess access) override;
    Handle OpenKey(Handle parent, const std::string& path, KeyAccess access) override;
    QueryStatus QueryValue(Handle key, const std::string& name, RawValue* value) override;
    bool SetValue(Handle key, const std::string& name, uint32_t type, const std::string& data) override;
    void CloseKey(Handle key) override;

  private:
    // A key as a root and its lower-case path.
    using KeyId = std::pair<RegistryRoot, std::string>;

    struct StoredValue {
        std::string name;
        RawValue value;
    };

    struct Key {
        std::string path;                 // as first written
        std::vector<StoredValue> values;  // in the order first stored
    };

    // A key, and its path as the caller spelled it.
    struct Target {
        KeyId id;
        std::string path;
    };

    // The key `path` under the key or root `parent`; nothing when the path is malformed or the
    // handle is not one we handed out.
    std::optional<Target> Resolve(Handle parent, const std::string& path) const;
    const Target* Opened(Handle key) const;
    void EnsureKey(const KeyId& id, const std::string& displayPath);
    StoredValue* FindValue(const KeyId& key, const std::string& name);

    std::map<KeyId, Key> keys_;
    std::map<Handle, Target> handles_;
    Handle nextHandle_ = 100;
    std::vector<Write> writes_;
    std::vector<KeyId> failCreate_;
    std::set<std::tuple<RegistryRoot, std::string, std::string>> failSet_;
    std::set<std::tuple<RegistryRoot, std::string, std::string>> failQuery_;
};

// The message of the RegistryError that `action` throws; "(no error)" when it throws none.
std::string ErrorOf(const std::function<void()>& action);

}  // namespace tarvik
