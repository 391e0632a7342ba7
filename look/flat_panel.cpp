#include "look/flat_panel.h"

#include "look/paint.h"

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
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            RECT client;
            GetClientRect(hwnd_, &client);
            FillSolid(dc, client, colours_.followParent ? ParentColour(hwnd_) : colours_.fill);
            DrawEdges(dc, client, colours_.topLeft, colours_.bottomRight);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return TRUE;
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            bool handled = false;
            const LRESULT result = ForwardContainerMessage(hwnd_, message, wParam, lParam, &handled);
            if (handled) return result;
            break;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace tarvik
