#include "look/form/flat_form.h"

#include "look/window/application.h"
#include "look/window/error_box.h"
#include "look/window/paint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

namespace {
constexpr int kTitlebarHeight = 19;
// WM_GETDPISCALEDSIZE, sent since Windows 10 1703, beyond the Windows 7 headers the program builds with.
constexpr UINT kGetDpiScaledSize = 0x02E4;
}  // namespace

FlatForm* FlatForm::active_ = nullptr;

FlatForm::~FlatForm() {
    if (active_ == this)
        active_ = nullptr;
}

bool FlatForm::PreTranslateMessage(MSG&) {
    return false;
}

bool FlatForm::CreateForm(const CreateArgs& args, int titlebarId) {
    if (!CreateWindowOf(args))
        return false;
    design_ = {0, 0, args.place.width, args.place.height};
    SetFormDpi(hwnd_, args.parent ? WindowDpi(args.parent) : SystemWindowDpi(hwnd_));
    const Place place = Scaled(design_, Dpi());
    if (place.width != design_.width || place.height != design_.height)
        SetWindowPos(hwnd_, nullptr, 0, 0, place.width, place.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const ChildArgs titlebar = {.parent = hwnd_, .id = titlebarId, .place = TitlebarPlace(), .text = args.text};
    if (!titlebar_.Create(titlebar) || !CreateControls()) {
        // The half-made window goes; its going must not change what the caller learns of the failure.
        const DWORD error = GetLastError();
        DestroyWindow(hwnd_);
        SetLastError(error);
        return false;
    }
    GuardedCall([this] { FormCreate(); });
    return true;
}

bool FlatForm::CreateLayout(std::span<const LayoutRow> rows, std::span<WindowBase* const> windows, FlatHint& hint) {
    return tarvik::CreateLayout(rows, windows, hint, Dpi(), placed_);
}

Place FlatForm::TitlebarPlace() const {
    return Scaled(Place{0, 0, design_.width, kTitlebarHeight}, Dpi());
}

void FlatForm::SetColour(COLORREF colour) {
    SetFormColour(hwnd_, colour);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void FlatForm::ShowActive() {
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    UpdateWindow(hwnd_);
}

LRESULT FlatForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            return OnActivate(wParam);
        case WM_ERASEBKGND:
            return OnEraseBackground(reinterpret_cast<HDC>(wParam));
        case WM_PAINT:
            return OnPaint();
        case WM_SETCURSOR:
            return OnSetCursor(message, wParam, lParam);
        case kGetDpiScaledSize: {
            // The size at the coming DPI, rounded as the layout rounds it.
            const Place place = Scaled(design_, static_cast<int>(wParam));
            *reinterpret_cast<SIZE*>(lParam) = SIZE{place.width, place.height};
            return TRUE;
        }
        case WM_DPICHANGED:
            // Windows gives the same DPI for X and Y.
            return OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        case WM_DESTROY:
            ForgetFormColour(hwnd_);
            ForgetFormDpi(hwnd_);
            if (active_ == this)
                active_ = nullptr;
            break;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

LRESULT FlatForm::OnActivate(WPARAM wParam) {
    // The title bar sees it first; the message then goes no further.
    titlebar_.WatchActivate(wParam);
    const WORD state = LOWORD(wParam);
    if (state == WA_INACTIVE) {
        // The window losing the activation hears of it before the one gaining it.
        if (active_ == this)
            active_ = nullptr;
        InvalidateRect(hwnd_, nullptr, FALSE);
        FormDeactivate();
    } else if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        active_ = this;
        InvalidateRect(hwnd_, nullptr, FALSE);
        FormActivate();
        // Where FormActivate focused nothing here and nothing is a tab stop, the window itself takes
        // the focus, as a form without focusable controls does; keys such as Alt+F4 then reach it.
        const HWND focus = GetFocus();
        if (focus != hwnd_ && !IsChild(hwnd_, focus))
            SetFocus(hwnd_);
    }
    return 0;
}

LRESULT FlatForm::OnDpiChanged(int dpi, const RECT& suggested) {
    SetFormDpi(hwnd_, dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const Place bar = TitlebarPlace();
    SetWindowPos(titlebar_.Hwnd(), nullptr, bar.x, bar.y, bar.width, bar.height, SWP_NOZORDER | SWP_NOACTIVATE);
    titlebar_.DpiChanged();
    for (const PlacedControl& placed : placed_) {
        const HWND control = placed.control->Hwnd();
        if (!control)
            continue;
        const Place place = Scaled(placed.place, dpi);
        SetWindowPos(control, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
        placed.control->DpiChanged();
    }
    FormDpiChanged();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return 0;
}

LRESULT FlatForm::OnEraseBackground(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillSolid(dc, client, ParentColour(hwnd_));
    return TRUE;
}

LRESULT FlatForm::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (ps.fErase)
        FillSolid(dc, ps.rcPaint, ParentColour(hwnd_));
    // Borderless, the window's client area is all of it.
    RECT client;
    GetClientRect(hwnd_, &client);
    DrawOutline(dc, client.right, client.bottom, OutlineWidth(hwnd_));
    EndPaint(hwnd_, &ps);
    return 0;
}

LRESULT FlatForm::OnSetCursor(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Application::Instance().ApplyCursor())
        return TRUE;
    return Default(message, wParam, lParam);
}

}  // namespace tarvik
