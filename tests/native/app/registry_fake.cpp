/*
 * Keeps a registry in memory for tests: keys with their values, open handles, failures to play and
 * a log of writes. Keys are found by root and lower-case path, while the given spelling is kept
 * beside it. A test fills in content and failures first; the code under it then creates or opens a
 * key, uses the handle and closes it. Resolve turns a parent handle and a path into a key for both
 * CreateKey and OpenKey.
 */
#include "registry_fake.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvik {
namespace {

// Resolve tests for these two before it looks among the opened handles, and 0 means failure, so an
// opened key must get none of these numbers.
constexpr Registry::Handle kClassesRootHandle = 1;
constexpr Registry::Handle kCurrentUserHandle = 2;

// Folds A to Z only; other bytes stay as they are, whatever the locale, and the length does not
// change.
std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool IsSameOrBelow(const std::string& path, const std::string& top) {
    // The added backslash keeps the match to whole names: software\app covers software\app\x but
    // not software\apple. An empty top covers the whole root.
    return top.empty() || path == top || path.rfind(top + "\\", 0) == 0;
}

}  // namespace

void FakeRegistry::PutKey(RegistryRoot root, const std::string& path) {
    EnsureKey({root, Lower(path)}, path);
}

void FakeRegistry::PutValue(RegistryRoot root,
                            const std::string& key,
                            const std::string& name,
                            uint32_t type,
                            const std::string& data) {
    const KeyId id{root, Lower(key)};
    EnsureKey(id, key);
    if (StoredValue* existing = FindValue(id, name)) {
        // The value keeps its place and the spelling of its first name; only type and data change.
        existing->value = {type, data};
    } else {
        keys_[id].values.push_back({name, {type, data}});
    }
}

void FakeRegistry::PutText(RegistryRoot root,
                           const std::string& key,
                           const std::string& name,
                           const std::string& text) {
    // The terminating NUL is part of the stored data, so "abc" takes 4 bytes; GetText takes it off
    // again.
    PutValue(root, key, name, kRegSz, text + std::string(1, '\0'));
}

void FakeRegistry::FailCreate(RegistryRoot root, const std::string& path) {
    // CreateKey applies this to the key and to what lies below it.
    failCreate_.push_back({root, Lower(path)});
}

void FakeRegistry::FailSet(RegistryRoot root, const std::string& key, const std::string& name) {
    failSet_.insert({root, Lower(key), Lower(name)});
}

void FakeRegistry::FailQuery(RegistryRoot root, const std::string& key, const std::string& name) {
    failQuery_.insert({root, Lower(key), Lower(name)});
}

void FakeRegistry::ClearFailures() {
    failCreate_.clear();
    failSet_.clear();
    failQuery_.clear();
}

bool FakeRegistry::HasKey(RegistryRoot root, const std::string& path) const {
    return keys_.count({root, Lower(path)}) != 0;
}

std::optional<Registry::RawValue> FakeRegistry::GetValue(RegistryRoot root,
                                                         const std::string& key,
                                                         const std::string& name) const {
    const auto found = keys_.find({root, Lower(key)});
    if (found == keys_.end()) {
        return std::nullopt;
    }
    for (const StoredValue& stored : found->second.values) {
        if (Lower(stored.name) == Lower(name)) {
            return stored.value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FakeRegistry::GetText(RegistryRoot root,
                                                 const std::string& key,
                                                 const std::string& name) const {
    const std::optional<RawValue> value = GetValue(root, key, name);
    // Another type, or data without a closing NUL, gives the same answer as a missing value.
    if (!value || value->type != kRegSz || value->data.empty() || value->data.back() != '\0') {
        return std::nullopt;
    }
    return value->data.substr(0, value->data.size() - 1);
}

std::vector<std::string> FakeRegistry::ValueNames(RegistryRoot root, const std::string& key) const {
    std::vector<std::string> names;
    const auto found = keys_.find({root, Lower(key)});
    if (found != keys_.end()) {
        for (const StoredValue& stored : found->second.values) {
            names.push_back(stored.name);
        }
    }
    return names;
}

Registry::Handle FakeRegistry::RootHandle(RegistryRoot root) {
    return root == RegistryRoot::kClassesRoot ? kClassesRootHandle : kCurrentUserHandle;
}

// Does not check that the key exists; that is left to the callers. An unknown handle or a refused
// path gives nullopt.
std::optional<FakeRegistry::Target> FakeRegistry::Resolve(Handle parent, const std::string& path) const {
    Target target;
    if (parent == kClassesRootHandle) {
        target.id = {RegistryRoot::kClassesRoot, ""};
    } else if (parent == kCurrentUserHandle) {
        target.id = {RegistryRoot::kCurrentUser, ""};
    } else if (const Target* opened = Opened(parent)) {
        target = *opened;
    } else {
        return std::nullopt;
    }
    if (path.empty()) {
        return target;
    }
    // The real registry refuses a leading "\" and empty names in a path.
    if (path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string::npos) {
        return std::nullopt;
    }
    // Below an opened Software, the path App\Run gives Software\App\Run as the spelling and
    // software\app\run for the lookup.
    target.path = target.path.empty() ? path : target.path + "\\" + path;
    target.id.second = Lower(target.path);
    return target;
}

const FakeRegistry::Target* FakeRegistry::Opened(Handle key) const {
    const auto found = handles_.find(key);
    return found == handles_.end() ? nullptr : &found->second;
}

// Both paths must name the same key, since positions found in the lower-case one cut the other.
// For a\b\c the loop stops at 1 and 3 and enters a, then a\b; the key itself follows after the
// loop.
void FakeRegistry::EnsureKey(const KeyId& id, const std::string& displayPath) {
    // Every key on the way exists too, as with the real registry.
    for (std::size_t end = id.second.find('\\'); end != std::string::npos; end = id.second.find('\\', end + 1)) {
        const KeyId above{id.first, id.second.substr(0, end)};
        if (keys_.count(above) == 0) {
            keys_[above].path = displayPath.substr(0, std::min(end, displayPath.size()));
        }
    }
    // The root has an empty path and gets no entry here, so OpenKey accepts it without one.
    if (!id.second.empty() && keys_.count(id) == 0) {
        keys_[id].path = displayPath;
    }
}

FakeRegistry::StoredValue* FakeRegistry::FindValue(const KeyId& key, const std::string& name) {
    const auto found = keys_.find(key);
    if (found == keys_.end()) {
        return nullptr;
    }
    for (StoredValue& stored : found->second.values) {
        if (Lower(stored.name) == Lower(name)) {
            return &stored;
        }
    }
    return nullptr;
}

Registry::Handle FakeRegistry::CreateKey(Handle parent, const std::string& path, KeyAccess /*access*/) {
    const std::optional<Target> target = Resolve(parent, path);
    if (!target) {
        return 0;
    }
    // Tested before EnsureKey, so a refused creation leaves no key behind, not even one on the
    // way.
    for (const KeyId& failing : failCreate_) {
        if (failing.first == target->id.first && IsSameOrBelow(target->id.second, failing.second)) {
            return 0;
        }
    }
    EnsureKey(target->id, target->path);
    // A key opened twice has two handles, and each needs its own CloseKey.
    const Handle handle = nextHandle_++;
    handles_[handle] = *target;
    return handle;
}

Registry::Handle FakeRegistry::OpenKey(Handle parent, const std::string& path, KeyAccess /*access*/) {
    const std::optional<Target> target = Resolve(parent, path);
    // A missing key fails here, where CreateKey would make it.
    if (!target || (!target->id.second.empty() && keys_.count(target->id) == 0)) {
        return 0;
    }
    const Handle handle = nextHandle_++;
    handles_[handle] = *target;
    return handle;
}

Registry::QueryStatus FakeRegistry::QueryValue(Handle key, const std::string& name, RawValue* value) {
    const Target* target = Opened(key);
    // The failure list comes before the lookup, so a listed name answers kFailed even when no such
    // value exists. *value is written only with kOk.
    if (target == nullptr || failQuery_.count({target->id.first, target->id.second, Lower(name)}) != 0) {
        return QueryStatus::kFailed;
    }
    const StoredValue* stored = FindValue(target->id, name);
    if (stored == nullptr) {
        return QueryStatus::kMissing;
    }
    *value = stored->value;
    return QueryStatus::kOk;
}

bool FakeRegistry::SetValue(Handle key, const std::string& name, uint32_t type, const std::string& data) {
    const Target* opened = Opened(key);
    if (opened == nullptr || failSet_.count({opened->id.first, opened->id.second, Lower(name)}) != 0) {
        return false;
    }
    const Target target = *opened;
    if (StoredValue* existing = FindValue(target.id, name)) {
        existing->value = {type, data};
    } else {
        keys_[target.id].values.push_back({name, {type, data}});
    }
    // Only successful writes through a handle are logged, in order, with the path as spelled when
    // the key was opened; PutValue leaves no entry.
    writes_.push_back({target.id.first, target.path, name, type, data});
    return true;
}

void FakeRegistry::CloseKey(Handle key) {
    // A handle closed twice, or never given out, fails the running test without stopping it.
    if (handles_.erase(key) == 0) {
        ADD_FAILURE() << "closing handle " << key << ", which is not open";
    }
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RegistryError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace tarvik
