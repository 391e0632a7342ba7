#pragma once
// Base of our borderless flat windows (the main window, the About window). It owns what each of them
// has: the black title bar with the caption, the form colour its controls take over, the erased
// background with the one-pixel black outline over it, the application's cursor, and activation
// handed to FormActivate / FormDeactivate. A window derived from it holds its controls, its layout and
// its handlers.

#include "look/flat_titlebar.h"
#include "look/window.h"

namespace tarvik {

class FlatForm : public Window {
  public:
    ~FlatForm() override;

    // The form of ours that is the active window, if any. The application's message loop hands each
    // message to it first, so a modal form takes the keys and the window it disabled sees none.
    static FlatForm* Active() { return active_; }
    // Called by the application's message loop for each message while this form is the active
    // window, before the message is translated and dispatched: true when the form has answered it and
    // it goes no further. By default nothing is answered.
    virtual bool PreTranslateMessage(MSG& msg);

  protected:
    // Makes the window (its place and size from `args`), its title bar (child `titlebarId`, captioned
    // with `args.text`) and its controls, then runs FormCreate: an error there is shown, and the window
    // is still made and usable. False when the window, its title bar or any of its controls could not
    // be made; GetLastError then tells why, and nothing of the window is left.
    bool CreateForm(const CreateArgs& args, int titlebarId);
    // Makes the window's controls; false as soon as one could not be made, with GetLastError telling
    // why. A control that could not be made is never an exception.
    virtual bool CreateControls() = 0;
    virtual void FormCreate() {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}

    // The colour of the window and of the controls that follow it; repaints them all.
    void SetColour(COLORREF colour);
    // Shows the window, brings it to the front, activates it and paints it at once.
    void ShowActive();
    FlatTitlebar& Titlebar() { return titlebar_; }

    // A window's own messages come first; it passes the rest on here.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnActivate(WPARAM wParam);
    LRESULT OnEraseBackground(HDC dc);
    LRESULT OnPaint();
    LRESULT OnSetCursor(UINT message, WPARAM wParam, LPARAM lParam);

    FlatTitlebar titlebar_;
    static FlatForm* active_;
};

}  // namespace tarvik
