#pragma once
// The keyboard of a form whose controls are not in a dialog: Tab and Shift+Tab move through its tab
// order, passing over what is for now no tab stop, hidden or disabled; a letter or digit with Alt (or
// typed into a check box, which has no use for it) clicks the first of its buttons that the letter
// reaches (look/form/accelerator.h); and a few keys run a command of their own (F1, F4, Alt+Down).

#include <windows.h>

#include <functional>
#include <vector>

#include "look/controls/flat_button.h"
#include "look/window/control.h"

namespace tarvik {

// A button the letter keys reach, and how.
struct KeyedButton {
    FlatButton* button = nullptr;
    char ownLetter = '\0';  // Alt and this letter, for a caption that marks none
    bool altOnly = false;   // never a letter typed alone into a check box
};

// A key that runs a command while the form can take input.
struct KeyCommand {
    UINT key = 0;                 // a virtual key, F1 or VK_DOWN
    bool alt = false;             // with Alt held; else with no Alt, Ctrl or Shift
    const Control* in = nullptr;  // only while this control has the focus; null: anywhere in the form
    std::function<void()> run;
};

class FormKeyboard {
  public:
    explicit FormKeyboard(const WindowBase& form) : form_(form) {}

    void SetTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
    // Searched in this order.
    void SetButtons(std::vector<KeyedButton> buttons) { buttons_ = std::move(buttons); }
    void SetCommands(std::vector<KeyCommand> commands) { commands_ = std::move(commands); }

    // For the form's PreTranslateMessage: true when `msg` was a key of the form's keyboard and has
    // been answered.
    bool PreTranslate(const MSG& msg);
    // Clicks the button that `letter` reaches, typed alone (`alt` false) or with Alt; false when none.
    bool ClickAccelerator(char letter, bool alt = false);

  private:
    void MoveFocus(bool backward);
    bool RunCommand(const MSG& msg, bool alt);

    const WindowBase& form_;
    std::vector<Control*> tabOrder_;
    std::vector<KeyedButton> buttons_;
    std::vector<KeyCommand> commands_;
};

}  // namespace tarvik
