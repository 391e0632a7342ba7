// accessible_names: what a screen reader reads of a window's controls, for the Wine tests. It asks
// oleacc for each control's accessible object, as a screen reader does, from outside the process.
//
//   accessible_names CAPTION [WAIT]
//
// CAPTION is the exact caption of a visible top-level window, WAIT an optional wait for it in
// milliseconds. Prints "count=N" and, for each control of the window (children of children
// included, in window order), "control.I=ID|STATE|ROLE|SHORTCUT|NAME": the control id, the MSAA state
// bits and role in hex, the keyboard shortcut and the name, each text empty when the object has none. Exit code 0, 1
// when the window or oleacc fails, 2 when the command line is wrong.

#include <windows.h>
// After windows.h, which they need.
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_output.h"

namespace {

using tarvik_test::PrintLine;

// Defined here rather than taken from libuuid: linked in the wrong order against liboleacc, MinGW
// hands back another IID under this name and every request fails.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

constexpr DWORD kPollIntervalMs = 50;

std::string Utf8(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    return out;
}

std::string Caption(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

struct Search {
    const std::string* caption;
    HWND found;
};

BOOL CALLBACK MatchVisibleCaption(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (!IsWindowVisible(window) || Caption(window) != *search->caption)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FindWindowByCaption(const std::string& caption, DWORD waitMs) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        Search search = {&caption, nullptr};
        // A false result means the search stopped at the match, or found nothing: `found` tells which.
        EnumWindows(MatchVisibleCaption, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || GetTickCount64() >= deadline)
            return search.found;
        Sleep(kPollIntervalMs);
    }
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// "ID|STATE|ROLE|SHORTCUT|NAME" of one control, or an error text starting with "!".
std::string Describe(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT made = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                    reinterpret_cast<void**>(&object));
    if (FAILED(made) || object == nullptr)
        return "!AccessibleObjectFromWindow failed, " + std::to_string(static_cast<unsigned long>(made));
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // S_FALSE with no string is an object without a name, which the caller sees as an empty one.
    const HRESULT named = object->get_accName(self, &name);
    VARIANT state;
    VariantInit(&state);
    const HRESULT stated = object->get_accState(self, &state);
    VARIANT role;
    VariantInit(&role);
    const HRESULT roled = object->get_accRole(self, &role);
    BSTR shortcut = nullptr;
    // S_FALSE with no string: no shortcut.
    const HRESULT shortcutRead = object->get_accKeyboardShortcut(self, &shortcut);
    object->Release();
    if (FAILED(named))
        return "!get_accName failed, " + std::to_string(static_cast<unsigned long>(named));
    char bits[16] = "?";
    if (SUCCEEDED(stated) && state.vt == VT_I4)
        snprintf(bits, sizeof(bits), "0x%lX", static_cast<unsigned long>(state.lVal));
    VariantClear(&state);
    char roleBits[16] = "?";
    if (SUCCEEDED(roled) && role.vt == VT_I4)
        snprintf(roleBits, sizeof(roleBits), "0x%lX", static_cast<unsigned long>(role.lVal));
    VariantClear(&role);
    const std::string text = name ? Utf8(name, static_cast<int>(SysStringLen(name))) : std::string();
    SysFreeString(name);
    std::string keys;
    if (SUCCEEDED(shortcutRead) && shortcut)
        keys = Utf8(shortcut, static_cast<int>(SysStringLen(shortcut)));
    else if (FAILED(shortcutRead) && shortcutRead != DISP_E_MEMBERNOTFOUND)
        keys = "!" + std::to_string(static_cast<unsigned long>(shortcutRead));
    SysFreeString(shortcut);
    return std::to_string(GetDlgCtrlID(control)) + "|" + bits + "|" + roleBits + "|" + keys + "|" + text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: accessible_names CAPTION [WAIT]\n");
        return 2;
    }
    const DWORD waitMs = argc == 3 ? static_cast<DWORD>(strtoul(argv[2], nullptr, 10)) : 0;
    const HWND window = FindWindowByCaption(argv[1], waitMs);
    if (window == nullptr) {
        PrintLine("error", "no visible top-level window has this caption");
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) {
        PrintLine("error", "CoInitialize failed");
        return 1;
    }
    std::vector<HWND> controls;
    // A false result only means the enumeration found nothing more to give.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&controls));
    PrintLine("count", std::to_string(controls.size()));
    int status = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        const std::string line = Describe(controls[i]);
        if (!line.empty() && line[0] == '!')
            status = 1;
        PrintLine("control." + std::to_string(i), line);
    }
    CoUninitialize();
    return status;
}
