#pragma once
// Base of the flat controls. Each is a real child window of a standard class (BUTTON, EDIT, STATIC),
// so keyboard handling, screen readers and UI automation see its role, text and state; the object
// subclasses it for its look and gets its notifications reflected back from the parent.
// https://learn.microsoft.com/windows/win32/controls/subclassing-overview

#include <windows.h>

#include <string>

namespace tarvik {

class Control {
  public:
    Control() = default;
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Hwnd() const { return hwnd_; }
    int Id() const { return GetDlgCtrlID(hwnd_); }

    std::string Text() const;
    void SetText(const std::string& text);

    static Control* FromHwnd(HWND hwnd);

    // A notification the parent reflected back (WM_COMMAND, WM_DRAWITEM, WM_NOTIFY, WM_CTLCOLOR*).
    virtual bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  protected:
    bool CreateControl(const char* className,
                       DWORD exStyle,
                       DWORD style,
                       const std::string& text,
                       int x,
                       int y,
                       int width,
                       int height,
                       HWND parent,
                       int id);
    // Messages to the control itself; call Default for what the standard class should do.
    virtual LRESULT SubclassMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A control that paints all of itself answers WM_PAINT through Paint and has nothing to erase.
    virtual bool PaintsItself() const { return false; }
    virtual void Paint(HDC) {}
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;

  private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK
    SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR refData);
};

}  // namespace tarvik
