#pragma once
// Base of our own windows (the two forms, the title bar, the hint balloon). The object travels as the
// lpCreateParams of CreateWindowExA, is kept in GWLP_USERDATA and receives every message through
// HandleMessage; handlers run inside GuardedCall, so no exception crosses the window procedure.
// https://learn.microsoft.com/windows/win32/learnwin32/managing-application-state-

#include <windows.h>

#include <string>

#include "look/paint.h"

namespace tarvik {

class Window {
  public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Hwnd() const { return hwnd_; }

  protected:
    // Registers `className` once (with our own window procedure) and creates the window.
    bool CreateWindowOf(const char* className,
                        DWORD exStyle,
                        DWORD style,
                        const std::string& text,
                        int x,
                        int y,
                        int width,
                        int height,
                        HWND parent,
                        HMENU menuOrId,
                        UINT classStyle = 0);

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A window that paints all of itself answers WM_PAINT through Paint and has nothing to erase.
    virtual bool PaintsItself() const { return false; }
    virtual void Paint(HDC) {}
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;

  private:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// Sends WM_COMMAND, WM_DRAWITEM, WM_NOTIFY and WM_CTLCOLOR* back to the control object they concern.
// Returns true when a control took the message; `result` is then its answer.
bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// What every window and control of ours answers before its own handlers: notifications of our
// controls go back to them, whichever window holds them, and a self-painted one paints. True when
// the message is answered; `answer` is then the result.
template <typename PaintFn>
bool AnswerBeforeHandlers(HWND hwnd,
                          UINT message,
                          WPARAM wParam,
                          LPARAM lParam,
                          bool paintsItself,
                          PaintFn&& paint,
                          LRESULT* answer) {
    if (ReflectToControl(message, wParam, lParam, answer))
        return true;
    return paintsItself && AnswerPaint(hwnd, message, paint, answer);
}

}  // namespace tarvik
