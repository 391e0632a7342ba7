#pragma once
// What our own windows (Window) and the flat controls (Control) share: the handle, its text and font,
// the arguments a window is made from, and the way every message is answered. Notifications of our
// controls go back to them, a self-painted window paints, then the object's own HandleMessage runs,
// all inside GuardedCall, so no exception crosses a window procedure.

#include <windows.h>

#include <string>

#include "look/window/fonts.h"

namespace tarvik {

// Where a window lies and how large it is, in pixels: a child in its parent's client area, a popup on
// the screen. The windows' designed places are at 96 DPI; a form scales them to its own.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What a window is made from, as named fields instead of a row of positional arguments. Every member
// has a default, so a designated initializer names only what differs (and GCC, seeing a default, does
// not warn of the members it leaves out).
struct CreateArgs {
    const char* className = nullptr;
    DWORD exStyle = 0;
    DWORD style = 0;
    std::string text = {};
    Place place = {};
    HWND parent = nullptr;  // the parent of a child, the owner of a popup
    int id = 0;             // a child's control id
    // Given to the window at its form's DPI once it is made, and again at each new DPI; null keeps its
    // class's own.
    const FontDesign* font = nullptr;
    UINT classStyle = 0;  // for a window class of our own, registered with the first window made
};

// What a child window (a control, a title bar) is made from, given by the window that holds it; its
// class, styles and font are its own.
struct ChildArgs {
    HWND parent = nullptr;
    int id = 0;
    Place place = {};
    std::string text = {};  // a caption or a label's text; empty for what shows none
};

class WindowBase {
  public:
    WindowBase() = default;
    virtual ~WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Hwnd() const { return hwnd_; }
    int Id() const { return GetDlgCtrlID(hwnd_); }
    std::string Text() const;
    void SetText(const std::string& text);
    // WM_SETFONT, without a redraw of its own.
    void SetFont(HFONT font);

    // The DPI the window is laid out and drawn at: its form's.
    int Dpi() const;
    // `value` pixels as designed at 96 DPI, at the window's DPI.
    int Scale(int value) const;
    // The window's form has moved to another DPI and placed the window for it: what the window draws
    // with (its font, its pictures, its margins) follows. By default its font is given again.
    virtual void DpiChanged();

  protected:
    // Messages to the window itself; call Default for what its class does.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A window that paints all of itself answers WM_PAINT through Paint and has nothing to erase.
    virtual bool PaintsItself() const { return false; }
    virtual void Paint(HDC) {}
    // What the window's class would answer: DefWindowProc for a window of ours, the standard class's
    // procedure for a subclassed control.
    virtual LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The body of each window procedure of ours. False when a handler has thrown (the error box has
    // been shown); the procedure then lets the class answer, without touching the object again.
    bool AnswerGuarded(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Sets the font named in `args`, once the window is made, and keeps it for DpiChanged.
    void ApplyCreateArgs(const CreateArgs& args);
    // The window's font from now on, at its DPI; null leaves the one it has.
    void SetFontDesign(const FontDesign* design);
    // The text a WM_SETTEXT carries in `lParam`, in our code page. A subclass sees the message in the
    // window's own character set, so a Unicode window's text is converted here.
    std::string TextOfSetText(LPARAM lParam) const;

    HWND hwnd_ = nullptr;
    const FontDesign* fontDesign_ = nullptr;

  private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace tarvik
