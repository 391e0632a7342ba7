#include "app/browse_folder_dialog.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <optional>
#include <string>

#include "app/browse_status.h"
#include "look/window/centring.h"
#include "look/window/error_box.h"
#include "resources/resource_ids.h"
#include "winapi/scoped_com.h"
#include "winapi/system_dialog_look.h"
#include "winapi/wide_text.h"

namespace tarvik {

namespace {
// Folders only as results, a status line, an edit box whose typed names are checked, the new dialog
// style, and files listed as well.
constexpr UINT kFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE |
                        BIF_USENEWUI | BIF_BROWSEINCLUDEFILES;
static_assert(kFlags == 0x4075, "the browser's flag word");
// The status line holds about this many characters of the dialog font.
constexpr UINT kStatusChars = 56;

bool IsFolderOrDriveRoot(const std::string& path) {
    const std::optional<std::wstring> systemPath = SystemPath(path);
    if (!systemPath || systemPath->empty())
        return false;
    const DWORD attributes = GetFileAttributesW(systemPath->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The chosen item's whole file-system path; nothing when it has none or when it cannot be had whole.
// SHGetPathFromIDListA fills MAX_PATH bytes, which hold far fewer than MAX_PATH letters of many
// scripts under UTF-8: the cut path could name an existing sibling folder.
std::optional<std::string> PathOfItem(LPCITEMIDLIST item) {
    PWSTR wide = nullptr;
    if (!item || FAILED(SHGetNameFromIDList(item, SIGDN_FILESYSPATH, &wide)) || !wide)
        return std::nullopt;
    std::optional<std::string> path = AnsiFromWide(wide);
    CoTaskMemFree(wide);
    return path;
}

// What the browser's status line shows of `path`: shortened to fit it, with the start and the last
// name kept.
std::wstring StatusText(const std::wstring& path) {
    const std::optional<std::wstring> source = PathWithinLimit(path, MAX_PATH);
    if (!source)
        return std::wstring();
    wchar_t shortened[MAX_PATH] = {};
    if (!PathCompactPathExW(shortened, source->c_str(), kStatusChars, 0))
        return std::wstring();
    return shortened;
}

// Releases COM, the item lists and the error mode however Execute ends.
class BrowseScope {
  public:
    BrowseScope() : errorMode_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~BrowseScope() {
        if (chosen)
            CoTaskMemFree(chosen);
        if (root)
            CoTaskMemFree(root);
        SetErrorMode(errorMode_);
    }
    BrowseScope(const BrowseScope&) = delete;
    BrowseScope& operator=(const BrowseScope&) = delete;
    LPITEMIDLIST root = nullptr;
    LPITEMIDLIST chosen = nullptr;

  private:
    const ScopedCom com_;  // released after the destructor above has freed the item lists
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
    info.lpszTitle = tarvik::Text(TextId::kMainBrowseTitle);
    info.ulFlags = kFlags;
    info.lpfn = &BrowseFolderDialog::Callback;
    info.lParam = reinterpret_cast<LPARAM>(this);
    {
        ScopedSystemDialogLook look(IDR_SYSTEM_DIALOG_MANIFEST);
        scope.chosen = SHBrowseForFolderA(&info);
    }
    if (!scope.chosen) {
        selection_.Assign("");
        return false;
    }
    // A path that cannot be had whole is dropped with nothing changed, never cut into another one.
    const std::optional<std::string> chosen = PathOfItem(scope.chosen);
    if (!chosen)
        return false;
    // Taken as it comes: no backslash is added to a confirmed folder.
    selection_.Assign(*chosen);
    return true;
}

int CALLBACK BrowseFolderDialog::Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    // As in every window procedure of ours, an exception is shown here and goes no further.
    int result = 0;
    GuardedCall([&] { result = reinterpret_cast<BrowseFolderDialog*>(data)->OnMessage(dialog, message, lParam); });
    return result;
}

int BrowseFolderDialog::OnMessage(HWND dialog, UINT message, LPARAM lParam) {
    switch (message) {
        case BFFM_INITIALIZED: {
            // Unclamped: a browser larger than the screen is centred all the same.
            CentreWindow(dialog, ScreenArea(), false);
            SendMessageA(dialog, BFFM_ENABLEOK, 0, FALSE);
            // The wide messages: the browser may hold the ANSI forms in MAX_PATH characters. A selection
            // that cannot be converted whole is not pre-selected at all.
            const std::optional<std::wstring> selection = WideFromAnsi(Selection());
            const std::optional<std::wstring> preselect = WideFromAnsi(PreselectionPath(Selection()));
            if (selection && preselect && !selection->empty()) {
                SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(selection->c_str()));
                SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(preselect->c_str()));
            }
            SetWindowTextA(dialog, tarvik::Text(TextId::kMainBrowseCaption));
            break;
        }
        case BFFM_SELCHANGED: {
            const std::optional<std::string> path = PathOfItem(reinterpret_cast<LPCITEMIDLIST>(lParam));
            const std::optional<std::wstring> wide = path ? WideFromAnsi(*path) : std::nullopt;
            const std::wstring status = wide ? StatusText(*wide) : std::wstring();
            SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(status.c_str()));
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
