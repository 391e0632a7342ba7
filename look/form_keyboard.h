#pragma once
// The keyboard of a form whose controls are not in a dialog: Tab and Shift+Tab move through its tab
// order, passing over what is for now no tab stop, hidden or disabled, and a letter or digit with Alt
// (or typed into a check box, which has no use for it) clicks the first of its buttons whose caption
// marks that key with "&".

#include <windows.h>

#include <vector>

#include "look/control.h"
#include "look/flat_button.h"

namespace tarvik {

class FormKeyboard {
  public:
    explicit FormKeyboard(const WindowBase& form) : form_(form) {}

    void SetTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
    // Searched in this order.
    void SetButtons(std::vector<FlatButton*> buttons) { buttons_ = std::move(buttons); }

    // For the form's PreTranslateMessage: true when `msg` was a key of the form's keyboard and has
    // been answered.
    bool PreTranslate(const MSG& msg);
    // Clicks the button whose caption marks `letter`; false when none does.
    bool ClickAccelerator(char letter);

  private:
    void MoveFocus(bool backward);

    const WindowBase& form_;
    std::vector<Control*> tabOrder_;
    std::vector<FlatButton*> buttons_;
};

}  // namespace tarvik
