#pragma once
// A flat check box: a real BS_AUTOCHECKBOX (caption, focus and keys as the button class has them),
// painted here instead of by the button class. A tab stop. Screen readers get its role and checked
// state from our accessible object (look/accessible_control.h).

#include <functional>
#include <string>

#include "look/control.h"
#include "look/hover_tracker.h"

namespace tarvik {

class FlatCheckBox : public Control {
  public:
    bool Create(const ChildArgs& args);

    bool Checked() const;
    // Like a user's click, a real change of state runs the click handler; setting the state the box
    // already has runs nothing.
    void SetChecked(bool checked);
    // Runs on every change of state, after the new state is stored.
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Keys the box does not use itself (accelerator letters) go here.
    void SetOnChar(std::function<bool(char)> onChar) { onChar_ = std::move(onChar); }

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    void RepaintNow();

    HoverTracker hover_;
    std::function<void()> onClick_;
    std::function<bool(char)> onChar_;
};

}  // namespace tarvik
