#pragma once
// The shell's objects made by explorer_command_tests itself, where Wine 8's shell makes none that
// would do: an item array of given items (also of none), an item with a path or attributes Wine's
// items do not have, and a site whose folder view shows a folder.

#include <windows.h>

#include <objbase.h>
#include <servprov.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <string>
#include <utility>
#include <vector>

#include "explorer_command/com_pointer.h"

namespace explorer_command_test {

// The DLL's own COM pointer, under the tests' short name.
template <typename Interface>
using Ref = tarvik::ComPointer<Interface>;

// Our own item array of the items given (which it holds while it lives): one with no item, which
// Explorer never hands over, and one holding an item of our own.
class ListItemArray final : public IShellItemArray {
  public:
    explicit ListItemArray(std::vector<IShellItem*> items) : items_(std::move(items)) {}
    ~ListItemArray() {
        for (IShellItem* item : items_)
            item->Release();
    }
    IFACEMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IShellItemArray) {
            *object = static_cast<IShellItemArray*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    IFACEMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    IFACEMETHODIMP BindToHandler(IBindCtx*, REFGUID, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF* attributes) override {
        *attributes = 0;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetCount(DWORD* count) override {
        *count = static_cast<DWORD>(items_.size());
        return S_OK;
    }
    IFACEMETHODIMP GetItemAt(DWORD index, IShellItem** item) override {
        *item = index < items_.size() ? items_[index] : nullptr;
        if (*item == nullptr)
            return E_INVALIDARG;
        (*item)->AddRef();
        return S_OK;
    }
    IFACEMETHODIMP EnumItems(IEnumShellItems** items) override {
        *items = nullptr;
        return E_NOTIMPL;
    }

  private:
    std::vector<IShellItem*> items_;
    ULONG references_ = 1;
};

// An item of our own: a folder of the file system longer than Wine 8's shell items hold (their
// file-system path stops at 259 characters), or a folder kept in a file, as Windows describes a zip
// (Wine has no zip folders).
class OwnItem final : public IShellItem {
  public:
    OwnItem(std::wstring path, SFGAOF attributes) : path_(std::move(path)), attributes_(attributes) {}
    IFACEMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IShellItem) {
            *object = static_cast<IShellItem*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    IFACEMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    IFACEMETHODIMP BindToHandler(IBindCtx*, REFGUID, REFIID, void** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetParent(IShellItem** parent) override {
        *parent = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetDisplayName(SIGDN form, LPWSTR* name) override {
        *name = nullptr;
        return form == SIGDN_FILESYSPATH ? SHStrDupW(path_.c_str(), name) : E_NOTIMPL;
    }
    IFACEMETHODIMP GetAttributes(SFGAOF mask, SFGAOF* attributes) override {
        *attributes = mask & attributes_;
        return *attributes == mask ? S_OK : S_FALSE;
    }
    IFACEMETHODIMP Compare(IShellItem*, SICHINTF, int* order) override {
        *order = 0;
        return E_NOTIMPL;
    }

  private:
    std::wstring path_;
    SFGAOF attributes_;
    ULONG references_ = 1;
};

// A site as Explorer gives the command: a service provider whose folder view shows a folder, or none
// (a view that answers no folder).
class Site final : public IServiceProvider, public IFolderView {
  public:
    explicit Site(IShellItem* shown) : shown_(shown) {}
    ~Site() {
        if (shown_ != nullptr)
            shown_->Release();
    }
    ULONG References() const { return references_; }

    IFACEMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IServiceProvider)
            *object = static_cast<IServiceProvider*>(this);
        else if (id == IID_IFolderView)
            *object = static_cast<IFolderView*>(this);
        else
            *object = nullptr;
        if (*object == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    IFACEMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    IFACEMETHODIMP QueryService(REFGUID service, REFIID id, void** object) override {
        if (service == SID_SFolderView)
            return QueryInterface(id, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP GetFolder(REFIID id, void** folder) override {
        *folder = nullptr;
        return shown_ != nullptr ? shown_->QueryInterface(id, folder) : E_FAIL;
    }
    IFACEMETHODIMP GetCurrentViewMode(UINT*) override { return E_NOTIMPL; }
    IFACEMETHODIMP SetCurrentViewMode(UINT) override { return E_NOTIMPL; }
    IFACEMETHODIMP Item(int, PITEMID_CHILD*) override { return E_NOTIMPL; }
    IFACEMETHODIMP ItemCount(UINT, int*) override { return E_NOTIMPL; }
    IFACEMETHODIMP Items(UINT, REFIID, void** items) override {
        *items = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP GetSelectionMarkedItem(int*) override { return E_NOTIMPL; }
    IFACEMETHODIMP GetFocusedItem(int*) override { return E_NOTIMPL; }
    IFACEMETHODIMP GetItemPosition(PCUITEMID_CHILD, POINT*) override { return E_NOTIMPL; }
    IFACEMETHODIMP GetSpacing(POINT*) override { return E_NOTIMPL; }
    IFACEMETHODIMP GetDefaultSpacing(POINT*) override { return E_NOTIMPL; }
    IFACEMETHODIMP GetAutoArrange() override { return E_NOTIMPL; }
    IFACEMETHODIMP SelectItem(int, DWORD) override { return E_NOTIMPL; }
    IFACEMETHODIMP SelectAndPositionItems(UINT, PCUITEMID_CHILD_ARRAY, POINT*, DWORD) override { return E_NOTIMPL; }

  private:
    IShellItem* shown_;
    ULONG references_ = 1;
};

}  // namespace explorer_command_test
