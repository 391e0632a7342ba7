#pragma once
// Our accessible object for a flat control, for what the system's standard object of its window class
// does not say: a button's keyboard shortcut, and the role and state of a check box we paint ourselves
// (oleacc gives a BUTTON no role or state of its own under Wine). Everything else is the standard
// object's (CreateStdAccessibleObject). oleacc is loaded when a screen reader first asks, so a start
// no one asks about does not pay for it.
// https://learn.microsoft.com/windows/win32/winauto/how-wm-getobject-works
// https://learn.microsoft.com/windows/win32/winauto/implementing-a-microsoft-active-accessibility-server

#include <windows.h>

namespace tarvik {

enum class AccessibleKind {
    kButton,    // the standard object's role and state; the shortcut from Control::AccessibleShortcut
    kCheckBox,  // role check button, state from BM_GETCHECK (checked, mixed), and the shortcut as above
};

// For WM_GETOBJECT: answers OBJID_CLIENT with our object in `result` and returns true; false for any
// other object or when oleacc cannot be had, and the message then goes on to the control's class.
bool AnswerGetObject(HWND control, WPARAM wParam, LPARAM lParam, AccessibleKind kind, LRESULT* result);

// Makes `hwnd` a polite live region for screen readers (UI Automation's LiveSetting), so that it
// reads out the text NotifyLiveRegionChanged announces. Quietly does nothing where the system does not
// take the property (Wine answers E_NOTIMPL).
void MarkPoliteLiveRegion(HWND hwnd);
void NotifyLiveRegionChanged(HWND hwnd);

}  // namespace tarvik
