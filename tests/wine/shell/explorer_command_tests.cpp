// explorer_command_tests: drives our Explorer command (TarvikAttributesShell.dll) inside this process
// under Wine, as Explorer's surrogate would: the class object, the title and icon, the state for a
// table of selections, whether the DLL may go, and Invoke. Wine has no Explorer that calls an
// IExplorerCommand, so this program plays its part with item arrays made from parsing names.
//
//   explorer_command_tests DLL_FOLDER WORK_FOLDER   the in-process cases; WORK_FOLDER holds the
//                                                   fixture test_explorer_command.py makes
//   explorer_command_tests DLL_FOLDER --invoke FOLDER...
//                                                   GetState, then Invoke, on an array of the folders
//                                                   ("own:PATH": a folder as an item of our own, OwnItem;
//                                                   one "site:PATH": no item, a site showing the folder)
//   explorer_command_tests --create                 CoCreateInstance of the class, as registered
//
// Each case prints "ok=NAME" or "failed=NAME: WHY", each state row "state=..." (line_output.h);
// exit code 0 when all passed.

#include <windows.h>

#include <objbase.h>
#include <ocidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "explorer_command/explorer_command_id.h"
#include "tests/wine/programs/line_output.h"
#include "tests/wine/shell/own_shell_objects.h"

namespace {

using explorer_command_test::ListItemArray;
using explorer_command_test::OwnItem;
using explorer_command_test::Ref;
using explorer_command_test::Site;

// The attributes of a plain folder on disk. The zip row of the state table adds just SFGAO_STREAM
// to these, so that one bit is what separates its expected "hidden" from the "enabled" of the long
// folder's row.
constexpr SFGAOF kFileSystemFolder = SFGAO_FOLDER | SFGAO_FILESYSTEM;

// LoadDll appends this to the folder; Create looks the loaded module up by it, so it has to stay a
// bare file name.
constexpr wchar_t kDllName[] = L"TarvikAttributesShell.dll";

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered before the
    // call.
    if (text.empty())
        return {};
    // The first call has no buffer and just counts the bytes; the second fills a string of that
    // size. The length is passed explicitly, so no terminator is counted or written into the
    // result.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string HresultText(HRESULT result) {
    char text[16];
    // "0x" and eight digits take 10 characters and the terminator an 11th, so 16 are enough.
    // HRESULT is signed, hence the cast for %lX: E_INVALIDARG prints as 0x80070057.
    snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// Ends the running case by throwing. StateRowHolds catches it for one row, RunCases for one case,
// and main for what is left, such as a DLL that does not load.
void Check(bool condition, const std::string& what) {
    if (!condition)
        throw std::runtime_error(what);
}

// Compares for equality, not with SUCCEEDED, because the difference between two success codes
// matters here: UnloadCounts tells S_OK from S_FALSE through this.
void CheckResult(HRESULT observed, HRESULT expected, const std::string& call) {
    if (observed != expected)
        throw std::runtime_error(call + " answered " + HresultText(observed) + ", not " + HresultText(expected));
}

// A text the callee allocated with CoTaskMemAlloc.
std::wstring TakeText(LPWSTR text) {
    // The copy has to be made before the free. A null pointer becomes an empty text, and
    // CoTaskMemFree accepts null.
    std::wstring copy = text != nullptr ? text : L"";
    CoTaskMemFree(text);
    return copy;
}

// The DLL loaded from its folder, and its two exports.
struct Dll {
    // Not freed anywhere in this program, so the two function pointers below stay valid until the
    // process ends.
    HMODULE module = nullptr;
    std::wstring folder;
    // STDAPICALLTYPE has to match the export's calling convention; on 32-bit x86 a plain function
    // pointer would leave the stack unbalanced after the call.
    HRESULT(STDAPICALLTYPE* getClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow)() = nullptr;
};
// Filled by LoadDll, which has to run before MakeFactory, MakeCommand or a case uses it. Create
// goes through COM instead and leaves it empty.
Dll dll;

void LoadDll(const std::wstring& folder) {
    dll.folder = folder;
    // File names are appended directly to the folder, here and for the icon's path in
    // TitleIconAndTheRest, so it has to end in a backslash: "C:\out" becomes "C:\out\".
    if (!dll.folder.empty() && dll.folder.back() != L'\\')
        dll.folder += L'\\';
    dll.module = LoadLibraryW((dll.folder + kDllName).c_str());
    Check(dll.module != nullptr,
          "LoadLibraryW of " + Utf8(dll.folder + kDllName) + " failed, error " + std::to_string(GetLastError()));
    // The step through void* keeps compilers from warning about a cast between unlike function
    // types; decltype keeps the cast in step with the field's declaration.
    dll.getClassObject = reinterpret_cast<decltype(dll.getClassObject)>(
        reinterpret_cast<void*>(GetProcAddress(dll.module, "DllGetClassObject")));
    dll.canUnloadNow = reinterpret_cast<decltype(dll.canUnloadNow)>(
        reinterpret_cast<void*>(GetProcAddress(dll.module, "DllCanUnloadNow")));
    Check(dll.getClassObject != nullptr && dll.canUnloadNow != nullptr, "the DLL lacks an export");
}

void MakeFactory(Ref<IClassFactory>& factory) {
    CheckResult(dll.getClassObject(tarvik::kExplorerCommandClsid, IID_IClassFactory, factory.OutVoid()), S_OK,
                "DllGetClassObject");
}

// For cases that need just a command: the factory is a local and goes on return. UnloadCounts does
// not use this, because it has to hold the factory itself between its checks.
void MakeCommand(Ref<IExplorerCommand>& command) {
    Ref<IClassFactory> factory;
    MakeFactory(factory);
    CheckResult(factory->CreateInstance(nullptr, IID_IExplorerCommand, command.OutVoid()), S_OK,
                "IClassFactory::CreateInstance");
}

// The shell's own item array of the items these parsing names name, as Explorer hands a selection.
void MakeItemArray(const std::vector<std::wstring>& names, Ref<IShellItemArray>& items) {
    // These ID lists belong to this function. They are gathered here so that one loop frees them
    // on success and on failure alike.
    std::vector<PIDLIST_ABSOLUTE> lists;
    HRESULT result = S_OK;
    std::string failed;
    for (const std::wstring& name : names) {
        PIDLIST_ABSOLUTE list = nullptr;
        result = SHParseDisplayName(name.c_str(), nullptr, &list, 0, nullptr);
        if (FAILED(result)) {
            // The failure is noted rather than thrown, since a throw here would skip the freeing
            // of the lists already parsed.
            failed = "SHParseDisplayName of " + Utf8(name) + " answered " + HresultText(result);
            break;
        }
        lists.push_back(list);
    }
    if (failed.empty())
        result = SHCreateShellItemArrayFromIDLists(static_cast<UINT>(lists.size()),
                                                   const_cast<PCIDLIST_ABSOLUTE_ARRAY>(lists.data()), items.Out());
    // Has to come before the two checks below, which may throw.
    for (PIDLIST_ABSOLUTE list : lists)
        CoTaskMemFree(list);
    // Checked first because this text names the path that did not parse; after such a failure the
    // result below also holds an error, but would blame the array call.
    Check(failed.empty(), failed);
    CheckResult(result, S_OK, "SHCreateShellItemArrayFromIDLists");
}

// ---- the cases --------------------------------------------------------------------------------------

std::wstring work;  // the fixture's folder, with its final "\"

// The class id exists twice, as text and as a GUID. This parses the text and compares, so a change
// to one alone is noticed. It needs no object from the DLL.
void ClassIdText() {
    CLSID parsed = {};
    const std::wstring text = [] {
        const std::string narrow = TARVIK_EXPLORER_COMMAND_CLSID_TEXT;
        // Widening character by character is enough because a class id's text is plain ASCII.
        return std::wstring(narrow.begin(), narrow.end());
    }();
    CheckResult(CLSIDFromString(text.c_str(), &parsed), NOERROR, "CLSIDFromString of the class id's text");
    Check(parsed == tarvik::kExplorerCommandClsid, "the class id's text and GUID differ");
}

void ClassObject() {
    Ref<IClassFactory> factory;
    MakeFactory(factory);
    Ref<IUnknown> unknown;
    // An interface id serves as the class id here: a valid GUID that is not the one class the DLL
    // is asked for elsewhere.
    CheckResult(dll.getClassObject(IID_IExplorerCommand, IID_IClassFactory, unknown.OutVoid()),
                CLASS_E_CLASSNOTAVAILABLE, "DllGetClassObject of another class");
    Check(unknown.Get() == nullptr, "DllGetClassObject of another class handed out an object");
    // A non-null outer object asks for aggregation, and the factory itself is at hand to play that
    // part. IUnknown is the one interface COM allows in such a request, so the interface id gives
    // no other reason to refuse.
    CheckResult(factory->CreateInstance(factory.Get(), IID_IUnknown, unknown.OutVoid()), CLASS_E_NOAGGREGATION,
                "CreateInstance inside another object");
    Ref<IExplorerCommand> command;
    CheckResult(factory->CreateInstance(nullptr, IID_IExplorerCommand, command.OutVoid()), S_OK,
                "CreateInstance of IExplorerCommand");
    CheckResult(command->QueryInterface(IID_IContextMenu, unknown.OutVoid()), E_NOINTERFACE,
                "QueryInterface for IContextMenu");
    CheckResult(command->QueryInterface(IID_IUnknown, unknown.OutVoid()), S_OK, "QueryInterface for IUnknown");
}

void TitleIconAndTheRest() {
    Ref<IExplorerCommand> command;
    MakeCommand(command);
    LPWSTR text = nullptr;
    CheckResult(command->GetTitle(nullptr, &text), S_OK, "GetTitle");
    const std::wstring title = TakeText(text);
    Check(title == L"TarvikAttributes", "title " + Utf8(title));

    CheckResult(command->GetIcon(nullptr, &text), S_OK, "GetIcon");
    const std::wstring icon = TakeText(text);
    const std::wstring program = dll.folder + L"TarvikAttributes.exe";
    // In an icon location a negative number is a resource id, not a position: ",-1" means the icon
    // with id 1 in the program that lies beside the DLL.
    Check(icon == program + L",-1", "icon " + Utf8(icon) + ", not " + Utf8(program) + ",-1");
    // What the location names is there, read as the shell reads an icon location (ExtractIconExW of
    // Wine 8 takes -1 for "how many icons" even where it is asked for one).
    HICON large = nullptr;
    HICON small = nullptr;
    // The low word is the size of the large icon and the high word that of the small one, so this
    // asks for 32 and 16 pixels. Both handles are ours to destroy.
    CheckResult(SHDefExtractIconW(program.c_str(), -1, 0, &large, &small, MAKELONG(32, 16)), S_OK,
                "SHDefExtractIconW of the program's icon of resource id 1");
    Check(large != nullptr && small != nullptr, "SHDefExtractIconW gave no icon");
    DestroyIcon(large);
    DestroyIcon(small);

    // A junk pointer goes in, so the null found afterwards proves that the method cleared it.
    // EnumSubCommands gets the same treatment below.
    text = reinterpret_cast<LPWSTR>(1);
    CheckResult(command->GetToolTip(nullptr, &text), E_NOTIMPL, "GetToolTip");
    Check(text == nullptr, "GetToolTip left its out value set");
    GUID name = {};
    CheckResult(command->GetCanonicalName(&name), S_OK, "GetCanonicalName");
    Check(name != GUID_NULL && name != tarvik::kExplorerCommandClsid, "canonical name is no GUID of its own");
    // ECF_DEFAULT is 0, so a start value of 0 would pass even if GetFlags wrote nothing.
    EXPCMDFLAGS flags = 0xFF;
    CheckResult(command->GetFlags(&flags), S_OK, "GetFlags");
    Check(flags == ECF_DEFAULT, "flags " + std::to_string(flags));
    IEnumExplorerCommand* commands = reinterpret_cast<IEnumExplorerCommand*>(1);
    CheckResult(command->EnumSubCommands(&commands), E_NOTIMPL, "EnumSubCommands");
    Check(commands == nullptr, "EnumSubCommands left its out value set");
    // The array is null too. With a place for the state, that selection gets S_OK and "hidden"
    // (see the state table), so E_POINTER here can be due to the missing place alone.
    CheckResult(command->GetState(nullptr, TRUE, nullptr), E_POINTER, "GetState without a place for the state");
}

// Hands back a raw pointer with one reference that passes to the caller; the callers here give it
// straight to a new Site.
IShellItem* ShellItem(const std::wstring& name) {
    IShellItem* item = nullptr;
    CheckResult(SHCreateItemFromParsingName(name.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item)),
                S_OK, "SHCreateItemFromParsingName of " + Utf8(name));
    return item;
}

// What a row hands the command: an item array, and maybe a site.
struct Selection {
    // kNullArray is a null pointer, kEmptyArray an array object that holds no items. Both mean
    // "nothing selected", and the command has to cope with either.
    enum Kind { kShellItems, kOwnItem, kNullArray, kEmptyArray } kind;
    // kShellItems: parsing names; kOwnItem: the item's path. "*" stands for the work folder.
    std::vector<std::wstring> names;
    SFGAOF ownAttributes;  // kOwnItem
    // The folder the command's site shows, as a parsing name; "-" for a site that shows none; empty
    // for no site.
    std::wstring shown;
};

Selection ShellItems(std::vector<std::wstring> names) {
    return {Selection::kShellItems, std::move(names), 0, L""};
}
Selection Own(std::wstring path, SFGAOF attributes) {
    return {Selection::kOwnItem, {std::move(path)}, attributes, L""};
}
// For kNullArray and kEmptyArray alone: the other kinds need names, and MakeSelection reads the
// first name of a kOwnItem without a check.
Selection NoItem(Selection::Kind kind, std::wstring shown = L"") {
    return {kind, {}, 0, std::move(shown)};
}

struct StateRow {
    const char* name;
    Selection selection;
    // False stands for "hidden", not for greyed out: a state of ECS_DISABLED fails the row either
    // way.
    bool enabled;
};

// f1 to fN, folders of the fixture.
std::vector<std::wstring> Folders(int last) {
    std::vector<std::wstring> names;
    // Counts from 1 and includes the last: Folders(15) ends with "*f15", the largest selection the
    // table expects to be enabled, and Folders(16) is one too many.
    for (int i = 1; i <= last; ++i)
        names.push_back(L"*f" + std::to_wstring(i));
    return names;
}

// One folder and 15 files: more than 15 items.
std::vector<std::wstring> FolderAnd15Files() {
    // Counts as 1 + 15 = 16 items, so this selection is both mixed and over the limit of 15.
    std::vector<std::wstring> names = {L"*f1"};
    for (int i = 1; i <= 15; ++i)
        names.push_back(L"*file" + std::to_wstring(i) + L".txt");
    return names;
}

// A shell object's parsing name, not a path. It does not begin with "*", so InWork passes it on
// unchanged.
constexpr wchar_t kControlPanel[] = L"::{21EC2020-3AEA-1069-A2DD-08002B30309D}";
constexpr wchar_t kThisPc[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// Built on call rather than as a constant, because the long folder's name depends on the work
// folder, which Run sets just before the cases.
std::vector<StateRow> StateRows() {
    // InWork puts the work folder in place of the "*", so the full path comes to 280 characters,
    // beyond MAX_PATH (260): a work folder of 30 gives 250 times "l". The work folder has to be
    // shorter than 280, as the subtraction is unsigned.
    const std::wstring longFolder = L"*" + std::wstring(280 - work.size(), L'l');
    return {
        {"one folder", ShellItems({L"*folder with blanks ä 程序"}), true},
        {"a drive root", ShellItems({L"C:\\"}), true},
        {"a folder's background, the folder as its item", ShellItems({L"*"}), true},
        {"a folder's background, no item and the folder shown by the site", NoItem(Selection::kNullArray, L"*"), true},
        {"a folder's background, an empty array and the folder shown by the site", NoItem(Selection::kEmptyArray, L"*"),
         true},
        {"15 folders", ShellItems(Folders(15)), true},
        {"16 folders", ShellItems(Folders(16)), false},
        {"a file", ShellItems({L"*file1.txt"}), false},
        {"a file and a folder", ShellItems({L"*f1", L"*file1.txt"}), false},
        {"a folder and 15 files", ShellItems(FolderAnd15Files()), false},
        {"a zip file", ShellItems({L"*archive.zip"}), false},
        {"a zip folder as Windows describes it (our own item)", Own(L"*archive.zip", kFileSystemFolder | SFGAO_STREAM),
         false},
        {"a 280-character folder (our own item)", Own(longFolder, kFileSystemFolder), true},
        // By its classic id: Wine 8 knows no "::{26EE0668-A00A-44D7-9371-BEB064C98683}" and parses it as
        // the name of a file.
        {"Control Panel", ShellItems({kControlPanel}), false},
        {"This PC", ShellItems({kThisPc}), false},
        {"This PC's background, no item and This PC shown by the site", NoItem(Selection::kNullArray, kThisPc), false},
        {"a null array", NoItem(Selection::kNullArray), false},
        {"an empty array", NoItem(Selection::kEmptyArray), false},
        {"a null array and a site that shows no folder", NoItem(Selection::kNullArray, L"-"), false},
    };
}

// Expands a leading "*". With the work folder "C:\w\", "*f1" becomes "C:\w\f1" and "*" alone
// becomes "C:\w", without the final backslash; "C:\" and "::{...}" stay as they are.
std::wstring InWork(const std::wstring& name) {
    if (name.empty() || name[0] != L'*')
        return name;
    return name.size() == 1 ? work.substr(0, work.size() - 1) : work + name.substr(1);
}

// Turns a row into what the command gets. Both outputs are set afresh for the kind at hand, so a
// null array or a missing site really is null for the caller.
void MakeSelection(const Selection& selection, Ref<IShellItemArray>& items, Ref<IUnknown>& site) {
    std::vector<std::wstring> names;
    for (const std::wstring& name : selection.names)
        names.push_back(InWork(name));
    switch (selection.kind) {
        case Selection::kShellItems:
            MakeItemArray(names, items);
            break;
        case Selection::kOwnItem:
            *items.Out() = new ListItemArray({new OwnItem(names[0], selection.ownAttributes)});
            break;
        case Selection::kNullArray:
            items.Reset();
            break;
        case Selection::kEmptyArray:
            *items.Out() = new ListItemArray({});
            break;
    }
    site.Reset();
    // Three cases: empty gives no site, "-" a site without an item, and other texts a site with
    // the item of that name. The "-" is compared before InWork and ShellItem, since it is no
    // parsing name.
    if (!selection.shown.empty())
        *site.Out() = static_cast<IServiceProvider*>(
            new Site(selection.shown == L"-" ? nullptr : ShellItem(InWork(selection.shown))));
}

// What the shell says of an array's first item: the attributes the command asks for, and its
// file-system path or what answered in its place.
std::string FirstItemText(IShellItemArray* items) {
    // Serves just the bracketed part of the printed row and does not decide whether the row
    // passes, so failures here become text instead of exceptions.
    DWORD count = 0;
    Ref<IShellItem> item;
    // The order matters: the null test guards GetCount, and the count guards GetItemAt, which
    // would have no item 0 to give.
    if (items == nullptr || FAILED(items->GetCount(&count)) || count == 0 || FAILED(items->GetItemAt(0, item.Out())))
        return "no item";
    // Starts at 0, so an item that reports nothing reads as having none of the three. The call's
    // result is not compared with S_OK, because GetAttributes answers S_FALSE when just some of
    // the requested bits are set.
    SFGAOF attributes = 0;
    item->GetAttributes(SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_STREAM, &attributes);
    std::string text = std::string(attributes & SFGAO_FOLDER ? "folder" : "not folder") +
                       (attributes & SFGAO_FILESYSTEM ? ", file system" : ", not file system") +
                       (attributes & SFGAO_STREAM ? ", stream" : "");
    LPWSTR path = nullptr;
    // Fails for items without a place on disk, and then the code is printed in the path's stead;
    // the text is taken over on success alone.
    const HRESULT named = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
    text += SUCCEEDED(named) ? ", path " + Utf8(TakeText(path)) : ", no path (" + HresultText(named) + ")";
    return text + (count > 1 ? "; " + std::to_string(count) + " items" : "");
}

// States other than the two expected ones keep their number, so they match neither word:
// ECS_DISABLED gives "state 1".
std::string StateName(EXPCMDSTATE state) {
    return state == ECS_ENABLED ? "enabled" : state == ECS_HIDDEN ? "hidden" : "state " + std::to_string(state);
}

EXPCMDSTATE StateOf(IExplorerCommand* command, IShellItemArray* items, BOOL okToBeSlow) {
    // ECS_ENABLED is 0, so a start value of 0 would make a GetState that writes nothing look
    // right. Left untouched, this one shows as "state 255".
    EXPCMDSTATE state = 0xFF;
    // Asks for S_OK even when slowness is not allowed, so an answer of E_PENDING, which the
    // interface permits there, counts as a failure.
    CheckResult(command->GetState(items, okToBeSlow, &state), S_OK, "GetState");
    return state;
}

// A null site takes the present one away. The command has to offer IObjectWithSite, or the case
// fails here.
void SetSite(IExplorerCommand* command, IUnknown* site) {
    Ref<IObjectWithSite> withSite;
    CheckResult(command->QueryInterface(IID_IObjectWithSite, withSite.OutVoid()), S_OK,
                "QueryInterface for IObjectWithSite");
    CheckResult(withSite->SetSite(site), S_OK, "SetSite");
}

// One row, printed: the state asked as Explorer asks first (not OK to be slow) and again (OK), which
// must agree. False when it is not the one expected.
bool StateRowHolds(IExplorerCommand* command, const StateRow& row) {
    const std::string expected = row.enabled ? "enabled" : "hidden";
    try {
        Ref<IShellItemArray> items;
        Ref<IUnknown> site;
        MakeSelection(row.selection, items, site);
        // Called even when the row has no site. That also replaces a site left behind by a row
        // that threw before it reached the clearing call below.
        SetSite(command, site.Get());
        const EXPCMDSTATE quick = StateOf(command, items.Get(), FALSE);
        const EXPCMDSTATE slow = StateOf(command, items.Get(), TRUE);
        SetSite(command, nullptr);
        // Both answers have to agree and be the expected one. Quick "enabled" and slow "hidden" in
        // a row that expects "enabled" prints "enabled (hidden when slow is OK), expected
        // enabled".
        const bool right = quick == slow && StateName(quick) == expected;
        tarvik_test::PrintLine("state", std::string(row.name) + ": " + StateName(quick) +
                                            (quick == slow ? "" : " (" + StateName(slow) + " when slow is OK)") +
                                            (right ? "" : ", expected " + expected) + "  [" +
                                            FirstItemText(items.Get()) + "]");
        return right;
    } catch (const std::exception& e) {
        // A row that throws counts as wrong but does not end the table, so the rows after it are
        // still tried.
        tarvik_test::PrintLine("state", std::string(row.name) + ": " + e.what());
        return false;
    }
}

void StateTable() {
    // One command serves the whole table, so the rows also show that an answer does not linger
    // from the selection before.
    Ref<IExplorerCommand> command;
    MakeCommand(command);
    // Gathers the names of the wrong rows, so the case fails once, after the whole table has been
    // printed.
    std::string wrong;
    for (const StateRow& row : StateRows())
        if (!StateRowHolds(command.Get(), row))
            wrong += (wrong.empty() ? "" : "; ") + std::string(row.name);
    Check(wrong.empty(), "wrong state for " + wrong);
}

// The command holds its site while it has one, and lets it go when told or when it goes.
void SiteKeptAndLetGo() {
    // The plain pointer is kept beside the Ref to read the reference count; it stays valid as long
    // as "ours" lives, which is to the end of this function.
    Site* site = new Site(nullptr);
    Ref<IUnknown> ours(static_cast<IServiceProvider*>(site));
    {
        // The inner block ends the life of the command and of withSite, which is a reference to
        // the same command, before the last check.
        Ref<IExplorerCommand> command;
        MakeCommand(command);
        Ref<IObjectWithSite> withSite;
        CheckResult(command->QueryInterface(IID_IObjectWithSite, withSite.OutVoid()), S_OK,
                    "QueryInterface for IObjectWithSite");
        Ref<IServiceProvider> given;
        CheckResult(withSite->GetSite(IID_IServiceProvider, given.OutVoid()), E_FAIL, "GetSite before SetSite");
        CheckResult(withSite->SetSite(ours.Get()), S_OK, "SetSite");
        CheckResult(withSite->GetSite(IID_IServiceProvider, given.OutVoid()), S_OK, "GetSite");
        Check(given.Get() == static_cast<IServiceProvider*>(site), "GetSite handed out another object");
        // Let go before the count is read; otherwise our own reference from GetSite would be
        // counted as the command's.
        given.Reset();
        CheckResult(withSite->SetSite(nullptr), S_OK, "SetSite(null)");
        // The one reference left is that of "ours".
        Check(site->References() == 1, "the site is still held after SetSite(null)");
        // Set once more so that the command goes while it still has a site; the check after the
        // block then shows that its end releases it.
        CheckResult(withSite->SetSite(ours.Get()), S_OK, "SetSite again");
    }
    Check(site->References() == 1, "the site is still held after the command went");
}

// Hiding the menu entry does not stop a caller from calling Invoke, so the command has to turn
// such selections down itself. No site is set here, so the null array has no folder to fall back
// on.
void InvokeRefusesWhatItHides() {
    Ref<IExplorerCommand> command;
    MakeCommand(command);
    CheckResult(command->Invoke(nullptr, nullptr), E_INVALIDARG, "Invoke on a null array");
    Ref<IShellItemArray> items;
    MakeItemArray({work + L"file1.txt"}, items);
    CheckResult(command->Invoke(items.Get(), nullptr), E_INVALIDARG, "Invoke on a file");
}

// Follows the DLL's count of what is alive. It runs near the start and again at the end, where its
// first check also shows that the cases between left nothing alive.
void UnloadCounts() {
    const auto expect = [](HRESULT expected, const std::string& when) {
        CheckResult(dll.canUnloadNow(), expected, "DllCanUnloadNow " + when);
    };
    expect(S_OK, "with nothing alive");
    Ref<IClassFactory> factory;
    MakeFactory(factory);
    expect(S_FALSE, "while a class factory lives");
    Ref<IExplorerCommand> command;
    CheckResult(factory->CreateInstance(nullptr, IID_IExplorerCommand, command.OutVoid()), S_OK, "CreateInstance");
    // Let go before the next check, so that the command alone has to keep the DLL loaded.
    factory.Reset();
    expect(S_FALSE, "while a command lives");
    command.Reset();
    expect(S_OK, "once the command is gone");
    MakeFactory(factory);
    // The factory that takes the lock is released next, so the lock by itself has to hold the DLL.
    // Another factory undoes it below, which works because the lock belongs to the DLL and not to
    // one factory.
    CheckResult(factory->LockServer(TRUE), S_OK, "LockServer(TRUE)");
    factory.Reset();
    expect(S_FALSE, "while a lock holds");
    MakeFactory(factory);
    CheckResult(factory->LockServer(FALSE), S_OK, "LockServer(FALSE)");
    factory.Reset();
    expect(S_OK, "once the lock is undone");
}

struct Case {
    const char* name;
    void (*run)();
};

// Run in this order. ClassIdText may stand before the first UnloadCounts because it creates no
// object of the DLL.
const Case kCases[] = {
    {"class_id_text", ClassIdText},
    {"unload_counts", UnloadCounts},  // first: it needs no object alive at its start
    {"class_object", ClassObject},
    {"title_icon_and_the_rest", TitleIconAndTheRest},
    {"state_table", StateTable},
    {"invoke_refuses_what_it_hides", InvokeRefusesWhatItHides},
    {"site_kept_and_let_go", SiteKeptAndLetGo},
    {"unload_counts_at_the_end", UnloadCounts},
};

int RunCases() {
    bool allPassed = true;
    for (const Case& c : kCases) {
        // Caught case by case, so a failure does not keep the later cases from running; it still
        // turns the exit code to 1.
        try {
            c.run();
            tarvik_test::PrintLine("ok", c.name);
        } catch (const std::exception& e) {
            tarvik_test::PrintLine("failed", std::string(c.name) + ": " + e.what());
            allPassed = false;
        }
    }
    return allPassed ? 0 : 1;
}

// Invoke as Explorer calls it once the menu command is chosen, on the shell's items of the folders;
// a folder given as "own:PATH" is an item of our own (OwnItem). One "site:PATH" is a background's
// menu as Windows 11 may call it: no item array, and a site showing the folder.
int Invoke(const std::vector<std::wstring>& folders) {
    Ref<IExplorerCommand> command;
    MakeCommand(command);
    Ref<IShellItemArray> items;
    const std::wstring own = L"own:";
    const std::wstring shownBySite = L"site:";
    // rfind with position 0 can match at the start alone, so this tests for a prefix. "site:" is
    // recognised just when it is the sole argument.
    if (folders.size() == 1 && folders[0].rfind(shownBySite, 0) == 0) {
        // The local reference ends with this branch; the command holds the site from SetSite on
        // (see SiteKeptAndLetGo). The item array stays null, as the background case wants.
        Ref<IUnknown> site(static_cast<IServiceProvider*>(new Site(ShellItem(folders[0].substr(shownBySite.size())))));
        SetSite(command.Get(), site.Get());
    } else if (std::none_of(folders.begin(), folders.end(),
                            [&](const std::wstring& f) { return f.rfind(own, 0) == 0; })) {
        MakeItemArray(folders, items);
    } else {
        // A single "own:" among the folders is enough to come here. Shell items and our own are
        // then mixed in one array, in the order of the command line.
        std::vector<IShellItem*> list;
        for (const std::wstring& folder : folders) {
            IShellItem* item = nullptr;
            if (folder.rfind(own, 0) == 0) {
                item = new OwnItem(folder.substr(own.size()), kFileSystemFolder);
            } else {
                const HRESULT made = SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&item));
                CheckResult(made, S_OK, "SHCreateItemFromParsingName of " + Utf8(folder));
            }
            list.push_back(item);
        }
        *items.Out() = new ListItemArray(std::move(list));
    }
    // Asked and printed for the log; Invoke is called whatever the answer. Exit code 0 needs both
    // an enabled state and S_OK.
    const EXPCMDSTATE state = StateOf(command.Get(), items.Get(), TRUE);
    tarvik_test::PrintLine("state", StateName(state));
    const HRESULT result = command->Invoke(items.Get(), nullptr);
    tarvik_test::PrintLine("invoke", HresultText(result));
    return state == ECS_ENABLED && result == S_OK ? 0 : 1;
}

// The class through COM's registration, as any client gets it.
int Create() {
    // Has to outlive the module lookup below: while the command is alive, COM keeps the DLL
    // loaded.
    Ref<IExplorerCommand> command;
    const HRESULT result = CoCreateInstance(tarvik::kExplorerCommandClsid, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IExplorerCommand, command.OutVoid());
    tarvik_test::PrintLine("create", HresultText(result));
    if (FAILED(result))
        return 1;
    LPWSTR text = nullptr;
    if (SUCCEEDED(command->GetTitle(nullptr, &text)))
        tarvik_test::PrintLine("title", Utf8(TakeText(text)));
    // Room for the longest path Windows handles, so a long one is not cut. GetModuleFileNameW
    // returns the length without the terminator, to which the string is then shortened.
    std::wstring path(32768, L'\0');
    // Prints which file the registration led to. The lookup does not load anything; a null handle
    // would name this program's own file instead.
    const DWORD length = GetModuleFileNameW(GetModuleHandleW(kDllName), path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    tarvik_test::PrintLine("module", Utf8(path));
    return 0;
}

int Run(const std::vector<std::wstring>& args) {
    if (args.size() == 1 && args[0] == L"--create")
        return Create();
    if (args.size() >= 3 && args[1] == L"--invoke") {
        LoadDll(args[0]);
        return Invoke(std::vector<std::wstring>(args.begin() + 2, args.end()));
    }
    if (args.size() == 2) {
        LoadDll(args[0]);
        // Has to be set, with its final backslash, before RunCases: StateRows and InWork build
        // their paths from it.
        work = args[1];
        if (work.back() != L'\\')
            work += L'\\';
        return RunCases();
    }
    tarvik_test::PrintLine("error",
                           "usage: explorer_command_tests DLL_FOLDER (WORK_FOLDER | --invoke FOLDER...) | --create");
    return 2;
}

}  // namespace

int main() {
    int count = 0;
    // Taken from the wide command line because main's own arguments come in the ANSI code page,
    // which may not hold a folder name such as "程序".
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 1; i < count; ++i)
        args.emplace_back(words[i]);
    // The words lie in one block, so a single free is enough, once they have been copied.
    LocalFree(words);
    // Explorer's surrogate calls the command on single-threaded apartments.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Stays 2 when an exception leaves Run, for instance because the DLL did not load, which sets
    // that apart from a failed case (1).
    int code = 2;
    try {
        code = Run(args);
    } catch (const std::exception& e) {
        tarvik_test::PrintLine("error", e.what());
    }
    // Balances a successful CoInitializeEx, S_FALSE included. By now the COM references held by
    // Run and what it called are gone, as they have to be before COM is shut down.
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}
