#pragma once
// Base of the flat controls. Each is a real child window of a standard class (BUTTON, EDIT, STATIC),
// so keyboard handling, screen readers and UI automation see its role, text and state; the object
// subclasses it for its look and gets its notifications reflected back from the parent.
// https://learn.microsoft.com/windows/win32/winmsg/about-window-procedures#window-subclassing

#include <string>

#include "look/window/window_base.h"

namespace tarvik {

class Control : public WindowBase {
  public:
    ~Control() override;

    static Control* FromHwnd(HWND hwnd);

    // A notification the parent reflected back (WM_COMMAND, WM_DRAWITEM, WM_NOTIFY, WM_CTLCOLOR*).
    virtual bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The keyboard shortcut screen readers name for the control ("Alt+R", "F4"), empty for none; asked
    // by our accessible object (look/controls/accessible_control.h) of the controls that answer with it.
    virtual std::string AccessibleShortcut() const { return {}; }

  protected:
    // Creates the control as a child (WS_CHILD is added) and subclasses it: of the class, with the styles
    // and the font that `kind` names, in the parent, with the id, at the place and with the text that
    // `args` give (whatever `kind` says of those is not used).
    bool CreateControl(const ChildArgs& args, const CreateArgs& kind);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Unhook(HWND hwnd);

    WNDPROC original_ = nullptr;  // the class's own procedure, which gets what we do not answer
};

// Sends WM_COMMAND, WM_DRAWITEM, WM_NOTIFY and WM_CTLCOLOR* back to the control object they concern.
// Returns true when a control took the message; `result` is then its answer.
bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace tarvik
