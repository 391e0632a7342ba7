#include "app/browse_folder_dialog.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "engine/file_system_win.h"

namespace tarvik {

namespace {
constexpr char kTitle[] = "Choose a File or Folder:";
constexpr char kCaption[] = "Browse For Folder";
// Folders only as results, a status line, an edit box whose typed names are checked, the new dialog
// style, and files listed as well.
constexpr UINT kFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE |
                        BIF_USENEWUI | BIF_BROWSEINCLUDEFILES;
static_assert(kFlags == 0x4075, "the browser's flag word");
// The status line holds about this many characters of the dialog font.
constexpr UINT kStatusChars = 56;

bool IsFolderOrDriveRoot(const std::string& path) {
    if (path.empty() || !FitsAnsiPathLimit(path))
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string PathOfItem(LPCITEMIDLIST item) {
    char path[MAX_PATH] = {};
    if (!item || !SHGetPathFromIDListA(item, path))
        return std::string();
    return path;
}

// Releases COM, the item lists and the error mode however Execute ends.
class BrowseScope {
  public:
    BrowseScope() : com_(CoInitialize(nullptr)), errorMode_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~BrowseScope() {
        if (chosen)
            CoTaskMemFree(chosen);
        if (root)
            CoTaskMemFree(root);
        SetErrorMode(errorMode_);
        if (SUCCEEDED(com_))
            CoUninitialize();
    }
    BrowseScope(const BrowseScope&) = delete;
    BrowseScope& operator=(const BrowseScope&) = delete;
    LPITEMIDLIST root = nullptr;
    LPITEMIDLIST chosen = nullptr;

  private:
    HRESULT com_;
    UINT errorMode_;
};
}  // namespace

BrowseFolderDialog::BrowseFolderDialog() : selection_(IsFolderOrDriveRoot) {}

bool BrowseFolderDialog::Execute(HWND owner) {
    BrowseScope scope;
    // Without the desktop's item list the browser still roots itself at the desktop.
    if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DESKTOP, &scope.root)))
        scope.root = nullptr;
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = scope.root;
    info.pszDisplayName = displayName;
    info.lpszTitle = kTitle;
    info.ulFlags = kFlags;
    info.lpfn = &BrowseFolderDialog::Callback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    scope.chosen = SHBrowseForFolderA(&info);
    if (!scope.chosen) {
        selection_.Assign("");
        return false;
    }
    // Taken as it comes: no backslash is added to a confirmed folder.
    selection_.Assign(PathOfItem(scope.chosen));
    return true;
}

int CALLBACK BrowseFolderDialog::Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    auto* self = reinterpret_cast<BrowseFolderDialog*>(data);
    switch (message) {
        case BFFM_INITIALIZED: {
            RECT rect;
            if (GetWindowRect(dialog, &rect)) {
                const int x = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
                const int y = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
                SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            SendMessageA(dialog, BFFM_ENABLEOK, 0, FALSE);
            const std::string& selection = self->Selection();
            if (!selection.empty()) {
                SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(selection.c_str()));
                const std::string preselect = PreselectionPath(selection);
                SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(preselect.c_str()));
            }
            SetWindowTextA(dialog, kCaption);
            break;
        }
        case BFFM_SELCHANGED: {
            const std::string path = PathOfItem(reinterpret_cast<LPCITEMIDLIST>(lParam));
            char shortened[MAX_PATH] = {};
            if (path.empty() || !PathCompactPathExA(shortened, path.c_str(), kStatusChars, 0))
                shortened[0] = '\0';
            SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(shortened));
            break;
        }
        case BFFM_VALIDATEFAILEDA:
            return 1;  // keep the browser open; it has nothing to select
        default:
            break;
    }
    return 0;
}

}  // namespace tarvik
