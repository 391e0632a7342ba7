#pragma once
// Small drawing helpers shared by the flat controls.

#include <windows.h>

namespace tarvik {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A frame `line` pixels wide (one at 96 DPI, scaled with the rest): `topLeft` on the top and left
// edges, `bottomRight` on the bottom and right.
void DrawEdges(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight, int line = 1);
void DrawFrame(HDC dc, const RECT& rect, COLORREF colour, int line = 1);
// The black outline of a borderless window, `line` pixels wide, on its outermost rows and columns.
void DrawOutline(HDC dc, int width, int height, int line = 1);

// The width of the outline of the form `window` belongs to (the window itself or a control of it), at
// the form's DPI.
int OutlineWidth(HWND window);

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

// GDI objects by scope: a selection put back, a borrowed DC given back, an object made here deleted,
// however the drawing code is left.

// Selects `object` into `dc` and selects the previous object back at the end of the scope.
class ScopedSelect {
  public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (old_)
            SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// The DC of a window's client area (or, with `wholeWindow`, of the window with its frame), released at
// the end of the scope. Null when the window gives none.
class ScopedGetDC {
  public:
    explicit ScopedGetDC(HWND hwnd, bool wholeWindow = false)
        : hwnd_(hwnd), dc_(wholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd)) {}
    ~ScopedGetDC() {
        if (dc_)
            ReleaseDC(hwnd_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC Get() const { return dc_; }

  private:
    HWND hwnd_;
    HDC dc_;
};

// A GDI handle made for the scope and given back at its end through `Release` (DeleteDC,
// DeleteObject).
template <typename Handle, auto Release>
class ScopedHandle {
  public:
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (handle_)
            Release(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    Handle Get() const { return handle_; }

  private:
    Handle handle_;
};

// A memory DC, made with CreateCompatibleDC.
using ScopedMemoryDC = ScopedHandle<HDC, &DeleteDC>;
// A pen, brush or bitmap; declared before the ScopedSelect that selects it, so that it is deselected
// first.
template <typename Object>
using ScopedGdiObject = ScopedHandle<Object, &DeleteObject>;

// Paints into a memory bitmap and copies it at once, so a repaint never flickers.
class BufferedPaint {
  public:
    BufferedPaint(HDC target, const RECT& rect);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC Dc() const { return memory_.Get(); }

  private:
    HDC target_;
    RECT rect_;
    ScopedMemoryDC memory_;
    ScopedGdiObject<HBITMAP> bitmap_;
    ScopedSelect selected_;
};

}  // namespace tarvik
