#include "look/controls/flat_edit.h"

#include "look/window/colours.h"
#include "look/window/display_scale.h"
#include "look/window/fonts.h"
#include "look/window/paint.h"

namespace tarvik {

namespace {
// Edge plus padding around the text, so an 11-pixel font sits centred in a 19-pixel field (at 96 DPI;
// scaled with the field).
constexpr RECT kInset = {3, 3, 3, 2};
}  // namespace

bool FlatEdit::Create(const ChildArgs& args) {
    if (!CreateControl(
            args, {.className = "EDIT", .style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, .font = &fonts::kWindow}))
        return false;
    // Let the new non-client size take effect.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return true;
}

RECT FlatEdit::Inset() const {
    return {Scale(kInset.left), Scale(kInset.top), Scale(kInset.right), Scale(kInset.bottom)};
}

void FlatEdit::DpiChanged() {
    Control::DpiChanged();
    // The new inset takes effect.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

FlatEdit::~FlatEdit() {
    if (brush_)
        DeleteObject(brush_);
}

COLORREF FlatEdit::Fill() const {
    return (hover_.Inside() || GetFocus() == hwnd_) ? colours::kWhite : ParentColour(hwnd_);
}

bool FlatEdit::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return false;
    const COLORREF fill = Fill();
    if (!brush_ || brushColour_ != fill) {
        if (brush_)
            DeleteObject(brush_);
        brush_ = CreateSolidBrush(fill);
        brushColour_ = fill;
    }
    // The DC comes in wParam; lParam is the edit's own window.
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, fill);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    *result = reinterpret_cast<LRESULT>(brush_);
    return true;
}

void FlatEdit::PaintFrame() {
    ScopedGetDC windowDc(hwnd_, true);
    HDC dc = windowDc.Get();
    if (!dc)
        return;
    RECT window;
    GetWindowRect(hwnd_, &window);
    const RECT all = {0, 0, window.right - window.left, window.bottom - window.top};
    const COLORREF fill = Fill();
    const RECT inset = Inset();
    FillSolid(dc, RECT{all.left, all.top, all.right, all.top + inset.top}, fill);
    FillSolid(dc, RECT{all.left, all.bottom - inset.bottom, all.right, all.bottom}, fill);
    FillSolid(dc, RECT{all.left, all.top, all.left + inset.left, all.bottom}, fill);
    FillSolid(dc, RECT{all.right - inset.right, all.top, all.right, all.bottom}, fill);
    DrawFrame(dc, all, colours::kEdge, LineWidth(Dpi()));
}

LRESULT FlatEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hover_.Handle(hwnd_, message,
                      [this] { RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE); }))
        return 0;
    switch (message) {
        case WM_NCCALCSIZE: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            const RECT inset = Inset();
            rect->left += inset.left;
            rect->top += inset.top;
            rect->right -= inset.right;
            rect->bottom -= inset.bottom;
            return 0;
        }
        case WM_NCPAINT:
            PaintFrame();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace tarvik
