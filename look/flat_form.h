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
  protected:
    // Makes the window (its size from `args`), its title bar (child `titlebarId`, captioned with
    // `args.text`) and its controls, then runs FormCreate: an error there is shown, and the window is
    // still made and usable. False when the window itself could not be made.
    bool CreateForm(const CreateArgs& args, int titlebarId);
    virtual void CreateControls() = 0;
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
};

}  // namespace tarvik
