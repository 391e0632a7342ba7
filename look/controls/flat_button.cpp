#include "look/controls/flat_button.h"

#include "look/controls/accessible_control.h"
#include "look/lettering/text_out.h"
#include "look/pictures/glyph.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

bool FlatButton::Create(const ChildArgs& args) {
    return CreateControl(args, {.className = "BUTTON", .style = WS_VISIBLE | BS_OWNERDRAW, .font = &fonts::kWindow});
}

void FlatButton::SetGlyph(const Picture& glyph, GlyphPlace place) {
    glyphPicture_ = glyph;
    glyph_ = PictureBitmap(glyph, Dpi());
    glyphPlace_ = place;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatButton::SetFont(const FontDesign& font) {
    SetFontDesign(&font);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatButton::DpiChanged() {
    Control::DpiChanged();
    if (glyphPicture_)
        SetGlyph(glyphPicture_, glyphPlace_);
}

void FlatButton::SetFontColour(COLORREF colour) {
    if (colours_.text == colour)
        return;
    colours_.text = colour;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatButton::SetAccessibleName(const std::string& name) {
    if (!faceFixed_) {
        face_ = Text();
        faceFixed_ = true;
    }
    SetText(name);
}

void FlatButton::Click() {
    if (onClick_)
        onClick_();
}

bool FlatButton::OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return true;
    }
    if (message == WM_COMMAND) {
        // An owner-drawn button reports a quick second click as a double click; it is a click all the same.
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
            hover_.HideHint();
            Click();
            *result = 0;
            return true;
        }
    }
    return false;
}

LRESULT FlatButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hover_.Handle(hwnd_, message, [this] { InvalidateRect(hwnd_, nullptr, FALSE); }))
        return 0;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            hover_.EndHintWait(hwnd_);
            break;
        case WM_ERASEBKGND:
            return TRUE;
        case WM_GETOBJECT: {
            LRESULT answer = 0;
            if (shortcut_ && AnswerGetObject(hwnd_, wParam, lParam, AccessibleKind::kButton, &answer))
                return answer;
            break;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void FlatButton::Draw(const DRAWITEMSTRUCT& item) {
    const RECT rect = item.rcItem;
    BufferedPaint paint(item.hDC, rect);
    HDC dc = paint.Dc();
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = hover_.Inside() || (item.itemState & ODS_FOCUS) != 0;

    const int dpi = Dpi();
    const int line = LineWidth(dpi);
    FillSolid(dc, rect, pressed ? colours_.faceDown : focused ? colours_.faceFocused : colours_.face);
    if (pressed)
        DrawEdges(dc, rect, colours_.shadow, colours_.highlight, line);
    else if (focused)
        DrawEdges(dc, rect, colours_.highlight, colours_.shadow, line);
    else
        DrawFrame(dc, rect, colours_.border, line);

    const std::string caption = faceFixed_ ? face_ : Text();
    ScopedSelect font(dc, fonts::Get(fontDesign_ ? *fontDesign_ : fonts::kWindow, dpi));
    RECT textRect = {0, 0, 0, 0};
    if (!caption.empty())
        DrawTextOf(dc, caption, &textRect, DT_SINGLELINE | DT_CALCRECT);
    const int textWidth = textRect.right;
    const int textHeight = caption.empty() ? 0 : textRect.bottom;
    const SIZE glyph = GlyphSize(glyph_);
    const ButtonFace face = LayOutButtonFace({rect.right - rect.left, rect.bottom - rect.top}, {glyph.cx, glyph.cy},
                                             {textWidth, textHeight}, glyphPlace_, dpi);
    const int shift = pressed ? line : 0;
    if (glyph_)
        DrawTransparentGlyph(dc, glyph_, rect.left + face.glyphX + shift, rect.top + face.glyphY + shift);
    if (!caption.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, IsWindowEnabled(hwnd_) ? colours_.text : GetSysColor(COLOR_GRAYTEXT));
        RECT r = {rect.left + face.captionX + shift, rect.top + face.captionY + shift,
                  rect.left + face.captionX + textWidth + shift, rect.top + face.captionY + textHeight + shift};
        DrawTextOf(dc, caption, &r, DT_SINGLELINE);
    }
}

}  // namespace tarvik
