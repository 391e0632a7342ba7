/*
 * Ties a Control object to a real child window in two ways: a window property, through which
 * FromHwnd finds the object, and a subclass procedure, which gets the window's messages first.
 * CreateControl sets up both; whichever of window and object goes first takes them down.
 * Notifications sent to the parent come back through ReflectToControl.
 */
#include "look/control.h"

#include <commctrl.h>

namespace tarvik {

namespace {
const char kControlProperty[] = "TarvikControl";
constexpr UINT_PTR kSubclassId = 1;
}  // namespace

Control::~Control() {
    // Null when no window was made or WM_NCDESTROY has cleared it. A window that outlives the
    // object is not destroyed here, just detached, so that no message reaches a dead object.
    if (hwnd_) {
        RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
        RemovePropA(hwnd_, kControlProperty);
    }
}

bool Control::CreateControl(const CreateArgs& args) {
    // The subclass is not on yet, so messages sent during creation, WM_CREATE among them, go to
    // the standard class alone.
    hwnd_ = CreateWindowExA(args.exStyle, args.className, args.text.c_str(), args.style | WS_CHILD, args.x, args.y,
                            args.width, args.height, args.parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_)
        return false;
    SetPropA(hwnd_, kControlProperty, this);
    SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ApplyCreateArgs(args);
    return true;
}

Control* Control::FromHwnd(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropA(hwnd, kControlProperty)) : nullptr;
}

bool Control::OnReflected(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK
Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
    auto* self = reinterpret_cast<Control*>(refData);
    if (message == WM_NCDESTROY) {
        // The window goes before its object: unhook so nothing reaches the object afterwards.
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        RemovePropA(hwnd, kControlProperty);
        self->hwnd_ = nullptr;
        // Not through Default, which would pass on the hwnd_ just cleared.
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    return self->AnswerGuarded(message, wParam, lParam, &result) ? result
                                                                 : DefSubclassProc(hwnd, message, wParam, lParam);
}

bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND child = nullptr;
    switch (message) {
        case WM_COMMAND:
            child = reinterpret_cast<HWND>(lParam);
            break;
        case WM_DRAWITEM:
            child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_NOTIFY:
            child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            child = reinterpret_cast<HWND>(lParam);
            break;
        default:
            return false;
    }
    // Null for a child without the property, and for a menu command, whose lParam is 0: the parent
    // then handles the message itself.
    Control* control = Control::FromHwnd(child);
    if (!control)
        return false;
    return control->OnReflected(message, wParam, lParam, result);
}

}  // namespace tarvik
