#pragma once
// Small drawing helpers shared by the flat controls.

#include <windows.h>

namespace tarvik {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on the bottom and right.
void DrawEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
void DrawFrame(HDC dc, const RECT& rect, COLORREF colour);
// The one-pixel black outline of a borderless window, on its outermost rows and columns.
void DrawOutline(HDC dc, int width, int height);

// Redraws the part of the window outline that a child control covers where it touches the window's
// edge, so the outline stays whole around edge-to-edge controls such as the status line.
void DrawOutlineOverChild(HWND child, HDC dc);

// Answers WM_PAINT by painting through `paint(dc)`, and WM_ERASEBKGND with "done": a self-painted
// window covers its whole area, so erasing first would only flicker. False for other messages.
template <typename PaintFn>
bool AnswerPaint(HWND hwnd, UINT message, PaintFn&& paint, LRESULT* result) {
    if (message == WM_ERASEBKGND) {
        *result = TRUE;
        return true;
    }
    if (message != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paint(dc);
    EndPaint(hwnd, &ps);
    *result = 0;
    return true;
}

// The colour of a form, which its containers, boxes, labels and path field take over. Kept in the
// process, not as a window property: the status line asks for it on every repaint.
void SetFormColour(HWND form, COLORREF colour);
void ForgetFormColour(HWND form);
// Background colour that a control inherits from the form it sits on (button face until the form
// has set its own).
COLORREF ParentColour(HWND control);

// Paints into a memory bitmap and copies it at once, so a repaint never flickers.
class BufferedPaint {
  public:
    BufferedPaint(HWND hwnd, HDC target, const RECT& rect);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC Dc() const { return memory_; }

  private:
    HDC target_;
    HDC memory_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    RECT rect_;
};

}  // namespace tarvik
