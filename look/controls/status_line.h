#pragma once
// The status line at the bottom of a form. A walk gives it a new text for every entry, so a new text
// must cost little: the object keeps the text itself and draws it at once on the line's own DC, with no
// message round trip, no window text stored by the system and nothing left for a later WM_PAINT. It is
// still a STATIC (its window procedure, under a class of ours that adds CS_OWNDC), and answers
// WM_GETTEXT and WM_GETTEXTLENGTH from the kept text, so screen readers and UI automation read what it
// shows; WM_PAINT (after it was covered or moved) draws the same.
//
// A text may come with details (which entries a command could not change, and why): the line then
// shows the hand cursor and a hint, and a click on it (SS_NOTIFY, STN_CLICKED) hands the details on,
// for a message box that every user, screen readers included, can read. A new text drops them.
// While the details last the line is a tab stop too, so the keyboard reaches them: it shows a focus
// rectangle, and Enter or Space hands them on as a click does. A screen reader reads it as its text.
// https://learn.microsoft.com/windows/win32/winmsg/wm-gettext
// https://learn.microsoft.com/windows/win32/controls/stn-clicked

#include <functional>
#include <string>
#include <vector>

#include "look/controls/hover_tracker.h"
#include "look/window/control.h"

namespace tarvik {

class StatusLine : public Control {
  public:
    bool Create(const ChildArgs& args);
    // Keeps `text` and draws it now. Hides WindowBase::SetText, whose WM_SETTEXT ends here too, only later.
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    // Has screen readers read out the present text: the end of a command, not a walk's paths, which
    // would drown the user. The line is a polite live region from the first announcement on.
    void Announce();

    // Details of the present text, until the next SetText.
    void SetDetails(const std::string& details);
    // The hint shown while there are details.
    void SetHint(FlatHint* hint, const std::string& text) {
        hint_ = hint;
        hintText_ = text;
    }
    void SetOnDetailsClick(std::function<void(const std::string&)> onClick) { onDetailsClick_ = std::move(onClick); }
    bool Focused() const { return focused_; }

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DpiChanged() override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    void DrawText(HDC dc);
    // The text as it fits the line: a path too long keeps its last component and loses the middle,
    // as DT_PATH_ELLIPSIS would show it, measured in one call.
    const std::string& Fitted(HDC dc);
    LRESULT AnswerGetText(WPARAM size, LPARAM buffer) const;
    LRESULT AnswerGetTextLength() const;
    void SetTabStop(bool on);
    // Hands the details on; false when there are none.
    bool ShowDetails();

    std::string text_;
    RECT inside_ = {};  // the client area less the form's outline where the line lies on the form's edge
    std::string fitted_;
    std::vector<int> extents_;
    int ellipsisWidth_ = -1;  // measured once for each DPI the line is drawn at
    HFONT font_ = nullptr;    // the window font at the line's DPI, looked up once per DPI, not per text

    std::string details_;
    HoverTracker hover_;
    FlatHint* hint_ = nullptr;
    std::string hintText_;
    std::function<void(const std::string&)> onDetailsClick_;
    // Kept from WM_SETFOCUS and WM_KILLFOCUS: every new text asks, and GetFocus costs Wine a server call.
    bool focused_ = false;
    bool liveRegion_ = false;
};

}  // namespace tarvik
