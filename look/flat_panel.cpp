#include "look/flat_panel.h"

#include "look/paint.h"

namespace tarvik {

bool FlatPanel::Create(HWND parent, int id, int x, int y, int width, int height) {
    return CreateControl(
        {"STATIC", WS_EX_CONTROLPARENT, WS_VISIBLE | WS_CLIPCHILDREN, "", x, y, width, height, parent, id});
}

void FlatPanel::SetColours(const FlatPanelColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatPanel::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, colours_.followParent ? ParentColour(hwnd_) : colours_.fill);
    DrawEdges(dc, client, colours_.topLeft, colours_.bottomRight);
}

}  // namespace tarvik
