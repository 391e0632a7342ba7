#include "look/flat_panel.h"

#include "look/paint.h"
#include "look/window.h"

namespace tarvik {

bool FlatPanel::Create(HWND parent, int id, int x, int y, int width, int height) {
    return CreateControl("STATIC", WS_EX_CONTROLPARENT, WS_VISIBLE | WS_CLIPCHILDREN, "", x, y, width, height, parent,
                         id);
}

void FlatPanel::SetColours(const FlatPanelColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT FlatPanel::SubclassMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT painted = 0;
    const auto paint = [this](HDC dc) {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillSolid(dc, client, colours_.followParent ? ParentColour(hwnd_) : colours_.fill);
        DrawEdges(dc, client, colours_.topLeft, colours_.bottomRight);
    };
    LRESULT reflected = 0;
    if (ReflectToControl(message, wParam, lParam, &reflected))
        return reflected;
    if (AnswerPaint(hwnd_, message, paint, &painted))
        return painted;
    switch (message) {
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace tarvik
