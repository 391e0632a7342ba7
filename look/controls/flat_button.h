#pragma once
// A flat push button: a BUTTON with BS_OWNERDRAW, so it keeps the push-button role and its caption
// for screen readers, drawn here with a glyph and a caption centred as a group. Not a tab stop.
// https://learn.microsoft.com/windows/win32/controls/button-styles

#include <functional>
#include <string>

#include "look/controls/hover_tracker.h"
#include "look/pictures/button_face.h"
#include "look/pictures/cache.h"
#include "look/window/colours.h"
#include "look/window/control.h"

namespace tarvik {

struct FlatButtonColours {
    COLORREF face = colours::kButtonFace;
    COLORREF faceFocused = colours::kButtonFace;  // hovered or focused
    COLORREF faceDown = colours::kButtonDown;
    COLORREF border = colours::kEdge;      // the idle edge
    COLORREF highlight = colours::kWhite;  // raised/sunken light edge
    COLORREF shadow = colours::kBlack;     // raised/sunken dark edge
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
};

class FlatButton : public Control {
  public:
    bool Create(const ChildArgs& args);

    void SetGlyph(const Picture& glyph, GlyphPlace place = GlyphPlace::Above);
    void SetColours(const FlatButtonColours& colours) { colours_ = colours; }
    void SetFontColour(COLORREF colour);
    // The caption's font, at the button's DPI; the window font until then.
    void SetFont(const FontDesign& font);
    void SetHint(FlatHint* hint, const std::string& text) { hover_.SetHint(hint, text); }
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // A name for screen readers on a button whose face shows a picture alone or a symbol letter. It
    // becomes the window text, which screen readers read as a push button's name, while the face goes
    // on painting what it showed before. A name without "&" adds no accelerator.
    void SetAccessibleName(const std::string& name);
    // The keyboard shortcut screen readers name for it, asked afresh each time (a caption's "&" marker
    // comes and goes). From then on the button answers screen readers with our accessible object.
    void SetKeyboardShortcut(std::function<std::string()> shortcut) { shortcut_ = std::move(shortcut); }
    std::string AccessibleShortcut() const override { return shortcut_ ? shortcut_() : std::string(); }
    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }

    // Clicks the button as a mouse click would (used by accelerator keys).
    void Click();

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DpiChanged() override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void Draw(const DRAWITEMSTRUCT& item);

    FlatButtonColours colours_;
    Picture glyphPicture_;     // asked for again at another DPI
    HBITMAP glyph_ = nullptr;  // the picture cache's: borrowed
    GlyphPlace glyphPlace_ = GlyphPlace::Above;
    HoverTracker hover_;
    std::function<void()> onClick_;
    std::function<std::string()> shortcut_;
    int tag_ = 0;
    // Set by SetAccessibleName: the face then paints `face_` instead of the window text.
    bool faceFixed_ = false;
    std::string face_;
};

}  // namespace tarvik
