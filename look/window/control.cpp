#include "look/window/control.h"

namespace tarvik {

namespace {
const char kControlProperty[] = "TarvikControl";
// The class's procedure, for a control whose object is gone while ours could not be taken out.
const char kLeftProcedureProperty[] = "TarvikControlProc";
}  // namespace

Control::~Control() {
    if (hwnd_)
        Unhook(hwnd_);
}

// Puts the class's procedure back, unless someone subclassed the control after us: taking ours out
// from under theirs would cut them off, so ours then stays and passes everything on to the class's.
void Control::Unhook(HWND hwnd) {
    if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Control::SubclassProc))
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    else
        SetPropA(hwnd, kLeftProcedureProperty, reinterpret_cast<HANDLE>(original_));
    RemovePropA(hwnd, kControlProperty);
}

bool Control::CreateControl(const ChildArgs& args, const CreateArgs& kind) {
    const Place& place = args.place;
    hwnd_ = CreateWindowExA(kind.exStyle, kind.className, args.text.c_str(), kind.style | WS_CHILD, place.x, place.y,
                            place.width, place.height, args.parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleA(nullptr), nullptr);
    if (!hwnd_)
        return false;
    // The classic subclassing by window procedure, which needs nothing beyond user32: the common
    // controls library that SetWindowSubclass lives in costs a program of this size a fifth more memory
    // and start-up time under Wine.
    SetPropA(hwnd_, kControlProperty, this);
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::SubclassProc)));
    ApplyCreateArgs(kind);
    return true;
}

Control* Control::FromHwnd(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropA(hwnd, kControlProperty)) : nullptr;
}

bool Control::OnReflected(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(original_, hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Control* self = FromHwnd(hwnd);
    if (self == nullptr) {
        // The object is gone but our procedure had to stay (see Unhook).
        const auto original = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kLeftProcedureProperty));
        if (message == WM_NCDESTROY)
            RemovePropA(hwnd, kLeftProcedureProperty);
        return original ? CallWindowProcA(original, hwnd, message, wParam, lParam)
                        : DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window goes before its object: unhook so nothing reaches the object afterwards.
        const WNDPROC original = self->original_;
        self->Unhook(hwnd);
        self->hwnd_ = nullptr;
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    return self->AnswerGuarded(message, wParam, lParam, &result)
               ? result
               : CallWindowProcA(self->original_, hwnd, message, wParam, lParam);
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
    Control* control = Control::FromHwnd(child);
    if (!control)
        return false;
    return control->OnReflected(message, wParam, lParam, result);
}

}  // namespace tarvik
