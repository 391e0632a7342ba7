#include "explorer_command/explorer_command.h"

#include <ocidl.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <new>

#include "explorer_command/com_guard.h"
#include "explorer_command/com_pointer.h"
#include "explorer_command/folder_selection.h"
#include "explorer_command/module_lifetime.h"
#include "explorer_command/program_start.h"

namespace tarvik {
namespace {

// The classic command's caption without its access-key mark ("&TarvikAttributes").
constexpr wchar_t kTitle[] = L"TarvikAttributes";
// The program's first icon, the one Explorer shows for the exe, named by its resource id
// (IDI_MAINICON in resources/resource_ids.h); a negative number in an icon location is an id.
constexpr wchar_t kIconOfProgram[] = L",-1";
// The command's own name, for those who ask a command by it rather than by its title.
constexpr GUID kCanonicalName = {0x51B859FC, 0xC816, 0x4E67, {0xAF, 0x79, 0x28, 0x6C, 0x50, 0xBB, 0xE5, 0x32}};

HRESULT CopyText(const wchar_t* text, LPWSTR* copy) {
    if (copy == nullptr)
        return E_POINTER;
    return SHStrDupW(text, copy);
}

std::wstring ProgramBesideDll() {
    const std::wstring folder = ModuleFolder(ThisModule());
    return folder.empty() ? folder : folder + kProgramFileName;
}

// With the menu's window as its site (IObjectWithSite), from which it learns the folder shown where
// Windows 11 hands a folder's background no item.
class ExplorerCommand final : public IExplorerCommand, public IObjectWithSite, private CountedObject {
  public:
    // IUnknown
    IFACEMETHODIMP QueryInterface(REFIID interfaceId, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (interfaceId == IID_IUnknown || interfaceId == IID_IExplorerCommand) {
            *object = static_cast<IExplorerCommand*>(this);
            AddRef();
            return S_OK;
        }
        if (interfaceId == IID_IObjectWithSite) {
            *object = static_cast<IObjectWithSite*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    IFACEMETHODIMP_(ULONG) Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    // IExplorerCommand
    IFACEMETHODIMP GetTitle(IShellItemArray*, LPWSTR* name) override { return CopyText(kTitle, name); }

    IFACEMETHODIMP GetIcon(IShellItemArray*, LPWSTR* icon) override {
        return Guarded([&] {
            if (icon == nullptr)
                return E_POINTER;
            *icon = nullptr;
            const std::wstring program = ProgramBesideDll();
            if (program.empty())
                return E_FAIL;
            return CopyText((program + kIconOfProgram).c_str(), icon);
        });
    }

    IFACEMETHODIMP GetToolTip(IShellItemArray*, LPWSTR* tip) override {
        if (tip != nullptr)
            *tip = nullptr;
        return E_NOTIMPL;  // no tip: the title says it all
    }

    IFACEMETHODIMP GetCanonicalName(GUID* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = kCanonicalName;
        return S_OK;
    }

    // Explorer asks first on its window's thread with okToBeSlow FALSE; E_PENDING would make it ask
    // again on another thread. The answer here needs no such second asking: it reads each item's
    // attributes and parsing path, which a file-system item carries in its id list from the folder's
    // listing, or the folder the site's view shows, and opens no file. So it is given at once, the
    // same either way.
    IFACEMETHODIMP GetState(IShellItemArray* items, BOOL /*okToBeSlow*/, EXPCMDSTATE* state) override {
        return Guarded([&] {
            if (state == nullptr)
                return E_POINTER;
            *state = SelectedFolders(items, site_.Get()) ? ECS_ENABLED : ECS_HIDDEN;
            return S_OK;
        });
    }

    // One program per folder, as Explorer runs the classic command once for each item chosen. A
    // program that cannot start does not keep the others from starting; the first failure is told.
    IFACEMETHODIMP Invoke(IShellItemArray* items, IBindCtx*) override {
        return Guarded([&] {
            const auto folders = SelectedFolders(items, site_.Get());
            if (!folders)
                return E_INVALIDARG;
            const std::wstring program = ProgramBesideDll();
            if (program.empty())
                return E_FAIL;
            HRESULT result = S_OK;
            for (const std::wstring& folder : *folders) {
                const HRESULT started = StartProgram(program, folder);
                if (FAILED(started) && SUCCEEDED(result))
                    result = started;
            }
            return result;
        });
    }

    IFACEMETHODIMP GetFlags(EXPCMDFLAGS* flags) override {
        if (flags == nullptr)
            return E_POINTER;
        *flags = ECF_DEFAULT;
        return S_OK;
    }

    IFACEMETHODIMP EnumSubCommands(IEnumExplorerCommand** commands) override {
        if (commands != nullptr)
            *commands = nullptr;
        return E_NOTIMPL;  // one command, no submenu
    }

    // IObjectWithSite
    IFACEMETHODIMP SetSite(IUnknown* site) override {
        site_.Set(site);
        return S_OK;
    }

    IFACEMETHODIMP GetSite(REFIID interfaceId, void** site) override {
        if (site == nullptr)
            return E_POINTER;
        *site = nullptr;
        return site_ ? site_->QueryInterface(interfaceId, site) : E_FAIL;
    }

  private:
    ~ExplorerCommand() = default;

    LONG references_ = 1;
    ComPointer<IUnknown> site_;
};

}  // namespace

HRESULT MakeExplorerCommand(REFIID interfaceId, void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    ExplorerCommand* command = new (std::nothrow) ExplorerCommand();
    if (command == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT result = command->QueryInterface(interfaceId, object);
    command->Release();
    return result;
}

}  // namespace tarvik
