#pragma once
// Following the mouse over one control: the system is asked, once per visit, to report the mouse
// leaving (WM_MOUSELEAVE) and, for a control with a hint, resting (WM_MOUSEHOVER). The hint shows when
// the mouse rests and goes when it leaves.
// https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-trackmouseevent

#include <windows.h>

#include <string>

namespace tarvik {

class FlatHint;

class HoverTracker {
  public:
    void SetHint(FlatHint* hint, const std::string& text) {
        hint_ = hint;
        hintText_ = text;
    }
    bool Inside() const { return inside_; }

    // Follows a message of `control`; `changed` runs when the mouse comes in or goes out. True when
    // the message is answered here (with 0); else it goes on to the control's class.
    template <typename Changed>
    bool Handle(HWND control, UINT message, Changed&& changed) {
        switch (message) {
            case WM_MOUSEMOVE:
                if (!inside_) {
                    inside_ = true;
                    Track(control);
                    changed();
                }
                return false;
            case WM_MOUSEHOVER:
                ShowHint(control);
                return true;
            case WM_MOUSELEAVE:
                inside_ = false;
                HideHint();
                changed();
                return true;
            default:
                return false;
        }
    }

    void HideHint() const;
    // A click ends the wait for the hint: what the click opens must not get it.
    void EndHintWait(HWND control) const;

  private:
    void Track(HWND control) const;
    void ShowHint(HWND control) const;

    bool inside_ = false;
    FlatHint* hint_ = nullptr;
    std::string hintText_;
};

}  // namespace tarvik
