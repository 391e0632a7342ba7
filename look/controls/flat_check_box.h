#pragma once
// A flat check box: a real BS_AUTOCHECKBOX (caption, focus and keys as the button class has them),
// painted here instead of by the button class. A tab stop. Screen readers get its role and checked
// state from our accessible object (look/controls/accessible_control.h).
//
// It has a third state, "as it is", which a user reaches by a right-click, Shift+F10 or the menu key
// (the system's WM_CONTEXTMENU) and leaves the same way, back to the state it had before, or by a
// left click or Space, which check it. Meanwhile it is a BS_3STATE box answering BM_GETCHECK with
// BST_INDETERMINATE, so that what it draws is what it reports; it keeps the checked state beneath.

#include <functional>
#include <string>

#include "look/controls/hover_tracker.h"
#include "look/window/control.h"

namespace tarvik {

class FlatCheckBox : public Control {
  public:
    bool Create(const ChildArgs& args);

    // Checked, and not "as it is".
    bool Checked() const;
    // Like a user's click, a real change of state runs the click handler; setting the state the box
    // already has runs nothing. While the box is "as it is", the state beneath changes, unseen.
    void SetChecked(bool checked);
    bool AsItIs() const { return asItIs_; }
    // The checked state the box shows, or comes back to from "as it is".
    bool CheckedBeneath() const { return asItIs_ ? checkedBeneath_ : Checked(); }
    // Into "as it is", or back to the state beneath; a real change runs the click handler.
    void SetAsItIs(bool asItIs);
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
    // Leaves "as it is" for `checked`, the box an automatic check box again.
    void LeaveAsItIs(bool checked);

    HoverTracker hover_;
    std::function<void()> onClick_;
    std::function<bool(char)> onChar_;
    bool asItIs_ = false;
    bool checkedBeneath_ = false;
};

}  // namespace tarvik
