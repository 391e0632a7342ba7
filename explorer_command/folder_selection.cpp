/*
 * Turns a menu's selection into folder paths, all or nothing: one item that FolderPath refuses
 * makes the whole answer nullopt. An empty selection falls back to the one folder ShownFolder
 * finds through the site, which must pass FolderPath as well.
 */
#include "explorer_command/folder_selection.h"

#include "explorer_command/com_pointer.h"
#include "explorer_command/shown_folder.h"

namespace tarvik {
namespace {

constexpr SFGAOF kWanted = SFGAO_FOLDER | SFGAO_FILESYSTEM;
// Asked for but not wanted: an item with SFGAO_STREAM set differs from kWanted under this mask and
// is refused.
constexpr SFGAOF kAsked = kWanted | SFGAO_STREAM;

// Frees a CoTaskMem text at the end of a scope, also when a copy throws.
struct FreeOnExit {
    void* memory;
    ~FreeOnExit() { CoTaskMemFree(memory); }
};

std::optional<std::wstring> FolderPath(IShellItem* item) {
    SFGAOF attributes = 0;
    // S_FALSE only says that not all the attributes asked for are set; the mask tells which.
    if (FAILED(item->GetAttributes(kAsked, &attributes)) || (attributes & kAsked) != kWanted)
        return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr)
        return std::nullopt;
    // Placed before the empty-path return, so that way out frees the text too.
    const FreeOnExit freePath{path};
    if (path[0] == L'\0')
        return std::nullopt;
    return std::wstring(path);
}

}  // namespace

std::optional<std::vector<std::wstring>> SelectedFolders(IShellItemArray* items, IUnknown* site) {
    DWORD count = 0;
    // A null array keeps the count at 0 and goes the way of an empty one; a failed count does not
    // fall back to the site.
    if (items != nullptr && FAILED(items->GetCount(&count)))
        return std::nullopt;
    std::vector<std::wstring> folders;
    if (count == 0) {
        ComPointer<IShellItem> shown;
        *shown.Out() = ShownFolder(site);
        std::optional<std::wstring> path = shown ? FolderPath(shown.Get()) : std::nullopt;
        if (!path)
            return std::nullopt;
        folders.push_back(std::move(*path));
        return folders;
    }
    // Tested before an item is fetched: 15 pass, 16 are refused.
    if (count > kMostFolders)
        return std::nullopt;
    folders.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        ComPointer<IShellItem> item;
        if (FAILED(items->GetItemAt(i, item.Out())) || !item)
            return std::nullopt;
        std::optional<std::wstring> path = FolderPath(item.Get());
        if (!path)
            return std::nullopt;
        folders.push_back(std::move(*path));
    }
    return folders;
}

}  // namespace tarvik
