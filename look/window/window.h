#pragma once
// Base of our own windows (the two forms, the title bar, the hint balloon). The object travels as the
// lpCreateParams of CreateWindowExA, is kept in GWLP_USERDATA and receives every message through
// HandleMessage.
// https://learn.microsoft.com/windows/win32/learnwin32/managing-application-state-

#include "look/window/window_base.h"

namespace tarvik {

class Window : public WindowBase {
  public:
    ~Window() override;

  protected:
    // Registers `args.className` once (with our own window procedure) and creates the window.
    bool CreateWindowOf(const CreateArgs& args);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) override {
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace tarvik
