#pragma once
// A label: a real STATIC (screen readers read its text), painted in our font on the colour of the
// window it sits on, so it looks transparent on our flat backgrounds.

#include <functional>
#include <string>

#include "look/controls/hover_tracker.h"
#include "look/window/control.h"

namespace tarvik {

struct FlatLabelStyle {
    const FontDesign* font = nullptr;           // null: the window font
    COLORREF colour = CLR_INVALID;              // CLR_INVALID: the system window-text colour
    UINT format = DT_SINGLELINE | DT_NOPREFIX;  // DrawText flags: alignment, wrapping
};

class FlatLabel : public Control {
  public:
    bool Create(const ChildArgs& args);
    void SetStyle(const FlatLabelStyle& style);
    // Sizes a one-line label to its text in its font, so that a longer text is not cut off. With
    // `right` the label keeps that right edge in its parent, else its left one. A label that cannot be
    // measured keeps its size.
    void FitToText(int right = -1);
    // A label that answers clicks shows `cursor` (e.g. the hand) and may show a hint.
    void SetOnClick(std::function<void()> onClick, HCURSOR cursor);
    // The cursor shown over a label that answers clicks.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    void SetHint(FlatHint* hint, const std::string& text) { hover_.SetHint(hint, text); }

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    void PaintNow();
    HFONT Font() const;

    FlatLabelStyle style_;
    std::string text_;  // what WM_SETTEXT stored, kept here for painting
    std::function<void()> onClick_;
    HCURSOR cursor_ = nullptr;
    HoverTracker hover_;
};

}  // namespace tarvik
