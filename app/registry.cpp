#include "app/registry.h"

#include <utility>

#include "texts/texts.h"

namespace tarvik {

std::string SetDataFailedMessage(const std::string& valueName) {
    return FormatText(TextId::kMessageRegistrySetFailed, {{"name", valueName}});
}

std::string GetDataFailedMessage(const std::string& valueName) {
    return FormatText(TextId::kMessageRegistryGetFailed, {{"name", valueName}});
}

std::string InvalidDataTypeMessage(const std::string& valueName) {
    return FormatText(TextId::kMessageRegistryInvalidType, {{"name", valueName}});
}

std::string CreateKeyFailedMessage(const std::string& keyName) {
    return FormatText(TextId::kMessageRegistryCreateKeyFailed, {{"name", keyName}});
}

// The source is left with handle 0, so its destructor closes nothing and the handle is closed
// once.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : registry_(other.registry_), handle_(std::exchange(other.handle_, 0)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
    // Without this test, assigning a key to itself would close its handle and leave it with 0.
    if (this != &other) {
        Close();
        registry_ = other.registry_;
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

RegistryKey::~RegistryKey() {
    Close();
}

void RegistryKey::Close() {
    if (handle_ != 0) {
        // The member is zeroed before CloseKey is called, so a second Close, or the destructor
        // after one, does nothing.
        registry_->CloseKey(std::exchange(handle_, 0));
    }
}

RegistryKey RegistryKey::OpenOrCreate(Registry& registry,
                                      RegistryRoot root,
                                      const std::string& path,
                                      KeyAccess access) {
    return RegistryKey(&registry, registry.CreateKey(registry.RootHandle(root), path, access));
}

RegistryKey RegistryKey::OpenExisting(Registry& registry,
                                      RegistryRoot root,
                                      const std::string& path,
                                      KeyAccess access) {
    return RegistryKey(&registry, registry.OpenKey(registry.RootHandle(root), path, access));
}

RegistryKey RegistryKey::OpenOrCreateSubKey(const std::string& path, KeyAccess access) const {
    if (!IsOpen()) {
        return RegistryKey();
    }
    return RegistryKey(registry_, registry_->CreateKey(handle_, path, access));
}

RegistryKey RegistryKey::OpenExistingSubKey(const std::string& path, KeyAccess access) const {
    if (!IsOpen()) {
        return RegistryKey();
    }
    return RegistryKey(registry_, registry_->OpenKey(handle_, path, access));
}

std::optional<std::string> RegistryKey::ReadText(const std::string& name) const {
    if (!IsOpen()) {
        throw RegistryError(GetDataFailedMessage(name));
    }
    Registry::RawValue value;
    switch (registry_->QueryValue(handle_, name, &value)) {
        // A missing value is an ordinary answer and gives nullopt; a closed key or a failed query
        // throws, so a caller can tell "not stored" from "not readable".
        case Registry::QueryStatus::kMissing:
            return std::nullopt;
        case Registry::QueryStatus::kFailed:
            throw RegistryError(GetDataFailedMessage(name));
        case Registry::QueryStatus::kOk:
            break;
    }
    if (value.type != kRegSz && value.type != kRegExpandSz) {
        throw RegistryError(InvalidDataTypeMessage(name));
    }
    // Text written by other programs does not always carry its terminating NUL.
    std::string text = std::move(value.data);
    // Takes off one NUL at most: the bytes "ab\0" give "ab", "ab\0\0" keeps one NUL, and empty
    // data gives an empty text.
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

void RegistryKey::WriteText(const std::string& name, const std::string& text) const {
    std::string data = text;
    // The NUL counts as part of the data: "ab" is handed over as three bytes, and ReadText takes
    // the third off again.
    data.push_back('\0');
    if (!IsOpen() || !registry_->SetValue(handle_, name, kRegSz, data)) {
        throw RegistryError(SetDataFailedMessage(name));
    }
}

}  // namespace tarvik
