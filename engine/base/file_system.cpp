/*
 * Answers questions about an entry from the attributes ReadAttributes returns, and about a path
 * from its text alone. An entry that cannot be read is neither file nor folder, and IsLinkNow
 * answers nothing for it.
 */
#include "engine/base/file_system.h"

#include "engine/base/attributes.h"

namespace tarvik {

bool FileSystem::FileExists(const std::string& path) {
    const auto attributes = ReadAttributes(path);
    return attributes && (*attributes & kAttrDirectory) == 0;
}

bool FileSystem::DirectoryExists(const std::string& path) {
    const auto attributes = ReadAttributes(path);
    return attributes && (*attributes & kAttrDirectory) != 0;
}

std::optional<bool> FileSystem::IsLinkNow(const std::string& path) {
    const std::optional<uint32_t> attributes = ReadAttributes(path);
    if (!attributes)
        return std::nullopt;
    // Attributes carry no tag, so the 0 makes IsLink count every reparse point as a link.
    return IsLink(FoundEntry{std::string(), *attributes, 0});
}

bool IsLink(const FoundEntry& entry) {
    if ((entry.attributes & kAttrReparsePoint) == 0)
        return false;
    return entry.reparseTag == 0 || (entry.reparseTag & kReparseTagNameSurrogate) != 0;
}

bool IsNotFound(uint32_t error) {
    switch (error) {
        case kErrorFileNotFound:
        case kErrorPathNotFound:
        case kErrorInvalidDrive:
        case kErrorBadNetPath:
        case kErrorBadNetName:
            return true;
        default:
            return false;
    }
}

std::string DirectoryPart(const std::string& path) {
    // "/" is no separator here; "C:a.txt" gives "C:".
    const auto end = path.find_last_of("\\:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

bool NamesWildcardMatches(const std::string& path) {
    // Starting behind the folder part skips the "?" of a "\\?\" prefix.
    return path.find_first_of("*?", DirectoryPart(path).size()) != std::string::npos;
}

}  // namespace tarvik
