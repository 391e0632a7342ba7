#include "look/window/paint.h"

#include "look/window/colours.h"
#include "look/window/per_form.h"
#include "look/window/window_dpi.h"

namespace tarvik {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

void DrawEdges(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight, int line) {
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + line}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + line, r.bottom}, topLeft);
    FillSolid(dc, RECT{r.left, r.bottom - line, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.right - line, r.top, r.right, r.bottom}, bottomRight);
}

void DrawFrame(HDC dc, const RECT& rect, COLORREF colour, int line) {
    DrawEdges(dc, rect, colour, colour, line);
}

void DrawOutline(HDC dc, int width, int height, int line) {
    DrawFrame(dc, RECT{0, 0, width, height}, colours::kBlack, line);
}

int OutlineWidth(HWND window) {
    return LineWidth(WindowDpi(window));
}

void DrawOutlineOverChild(HWND child, HDC dc) {
    HWND top = GetAncestor(child, GA_ROOT);
    RECT window, rect;
    GetClientRect(top, &window);
    GetClientRect(child, &rect);
    MapWindowPoints(child, top, reinterpret_cast<POINT*>(&rect), 2);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int line = OutlineWidth(top);
    if (rect.left < line)
        FillSolid(dc, RECT{-rect.left, 0, line - rect.left, height}, colours::kBlack);
    if (rect.top < line)
        FillSolid(dc, RECT{0, -rect.top, width, line - rect.top}, colours::kBlack);
    if (rect.right > window.right - line) {
        const int x = window.right - line - rect.left;
        FillSolid(dc, RECT{x, 0, x + line, height}, colours::kBlack);
    }
    if (rect.bottom > window.bottom - line) {
        const int y = window.bottom - line - rect.top;
        FillSolid(dc, RECT{0, y, width, y + line}, colours::kBlack);
    }
}

namespace {
PerForm<COLORREF>& FormColours() {
    static PerForm<COLORREF> colours;
    return colours;
}
}  // namespace

void SetFormColour(HWND form, COLORREF colour) {
    FormColours().Set(form, colour);
}

void ForgetFormColour(HWND form) {
    FormColours().Forget(form);
}

COLORREF ParentColour(HWND control) {
    const COLORREF* found = FormColours().Find(GetAncestor(control, GA_ROOT));
    return found ? *found : GetSysColor(COLOR_BTNFACE);
}

BufferedPaint::BufferedPaint(HDC target, const RECT& rect)
    : target_(target),
      rect_(rect),
      memory_(CreateCompatibleDC(target)),
      bitmap_(CreateCompatibleBitmap(target, rect.right - rect.left, rect.bottom - rect.top)),
      selected_(memory_.Get(), bitmap_.Get()) {
    SetWindowOrgEx(memory_.Get(), rect.left, rect.top, nullptr);
}

BufferedPaint::~BufferedPaint() {
    SetWindowOrgEx(memory_.Get(), 0, 0, nullptr);
    BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, memory_.Get(), 0, 0,
           SRCCOPY);
}

}  // namespace tarvik
