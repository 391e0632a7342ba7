#pragma once
// The flat path field: a real EDIT with a one-pixel edge drawn in its non-client area, filled in the
// parent colour, white while it has the focus or the mouse is over it.

#include <string>

#include "look/controls/hover_tracker.h"
#include "look/window/control.h"

namespace tarvik {

class FlatEdit : public Control {
  public:
    bool Create(const ChildArgs& args);
    void Focus() { SetFocus(hwnd_); }
    ~FlatEdit() override;

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DpiChanged() override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    COLORREF Fill() const;
    // Edge plus padding around the text, at the field's DPI.
    RECT Inset() const;
    void PaintFrame();

    HoverTracker hover_;
    HBRUSH brush_ = nullptr;
    COLORREF brushColour_ = 0;
};

}  // namespace tarvik
