#pragma once
// Base of our borderless flat windows (the main window, the About window). It owns what each of them
// has: the black title bar with the caption, the form colour its controls take over, the erased
// background with the one-pixel black outline over it, the application's cursor, and activation
// handed to FormActivate / FormDeactivate. A window derived from it holds its controls, its layout and
// its handlers.
//
// A form is laid out at its DPI: every place and size it is given is as designed at 96 DPI, scaled.
// Told of another DPI (WM_DPICHANGED: moved to a monitor of another scale), it takes the rectangle the
// system suggests and lays itself and its controls out again.

#include <span>
#include <vector>

#include "look/controls/flat_titlebar.h"
#include "look/form/layout.h"
#include "look/window/window.h"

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
    // Makes the window (its place from `args`, its size `args.place`'s scaled to its DPI), its title
    // bar (child `titlebarId`, captioned with `args.text`) and its controls, then runs FormCreate: an
    // error there is shown, and the window is still made and usable. False when the window, its title
    // bar or any of its controls could not be made; GetLastError then tells why, and nothing of the
    // window is left. A form with an owner (`args.parent`) takes its owner's DPI, as it opens over it;
    // one without, the DPI of the monitor it is made on.
    bool CreateForm(const CreateArgs& args, int titlebarId);
    // Makes the window's controls; false as soon as one could not be made, with GetLastError telling
    // why. A control that could not be made is never an exception.
    virtual bool CreateControls() = 0;
    // Makes the controls of a layout table at the form's DPI, and places them again at each new one.
    bool CreateLayout(std::span<const LayoutRow> rows, std::span<WindowBase* const> windows, FlatHint& hint);
    // After the form and the controls of its table are placed at a new DPI: what the form sizes
    // itself (a control fitted to its text, one that makes room for another) follows.
    virtual void FormDpiChanged() {}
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
    LRESULT OnDpiChanged(int dpi, const RECT& suggested);
    Place TitlebarPlace() const;

    FlatTitlebar titlebar_;
    Place design_;                       // the window's size as designed, at {0, 0}
    std::vector<PlacedControl> placed_;  // the controls of its layout tables
    static FlatForm* active_;
};

}  // namespace tarvik
