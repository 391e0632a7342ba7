#include "look/controls/flat_panel.h"

#include "look/window/display_scale.h"
#include "look/window/paint.h"

namespace tarvik {

bool FlatPanel::Create(const ChildArgs& args) {
    return CreateControl(
        args, {.className = "STATIC", .exStyle = WS_EX_CONTROLPARENT, .style = WS_VISIBLE | WS_CLIPCHILDREN});
}

void FlatPanel::SetColours(const FlatPanelColours& colours) {
    colours_ = colours;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FlatPanel::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, colours_.followParent ? ParentColour(hwnd_) : colours_.fill);
    DrawEdges(dc, client, colours_.topLeft, colours_.bottomRight, LineWidth(Dpi()));
}

}  // namespace tarvik
