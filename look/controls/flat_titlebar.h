#pragma once
// The flat title bar of a borderless window: black, with the window's caption centred in a colour
// that follows activation, and a left-button drag that moves the window.

#include <string>

#include "look/window/window.h"

namespace tarvik {

class FlatTitlebar : public Window {
  public:
    bool Create(const ChildArgs& args);
    // The window passes its WM_ACTIVATE here before its own handlers run.
    void WatchActivate(WPARAM wParam);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    bool active_ = false;  // until the first activation reaches it
    bool dragging_ = false;
    POINT pressPoint_ = {0, 0};
};

}  // namespace tarvik
