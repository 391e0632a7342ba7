// window_layer_tests: what only real windows can show of the window layer (look/), run inside this
// process on real Win32 windows with real messages, each case in milliseconds: a control's subclass
// going while another sits above it, WM_NCDESTROY, notifications reflected to a control's object, a
// check box's clicks, the focus a form gives on activation, the form's keyboard, the status line's text
// in both character sets, centring, which form the application's loop asks first, a form whose
// control cannot be made, and the pictures drawn for a DPI as bitmaps and cursors.
//
//   window_layer_tests [NAME...]
//
// Without names every case runs. Output (see line_output.h): first "setup=(12.5 ms)", the time the
// window system took to start in this process (seconds where this is the first program of a Wine
// session to use it, as Wine then starts its desktop), which no case should be charged with; then one
// line per case in order: "ok=NAME (0.42 ms)" or "failed=NAME (0.42 ms): what differed". Exit code 0
// when every case passed, 1 when one failed, 2 (with an "error=" line) when a name is unknown.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "look/controls/flat_button.h"
#include "look/controls/flat_check_box.h"
#include "look/controls/flat_edit.h"
#include "look/controls/flat_hint.h"
#include "look/controls/flat_label.h"
#include "look/controls/flat_panel.h"
#include "look/controls/status_line.h"
#include "look/form/flat_form.h"
#include "look/form/keyboard.h"
#include "look/form/layout.h"
#include "look/pictures/cache.h"
#include "look/pictures/drawn_pictures.h"
#include "look/window/application.h"
#include "look/window/centring.h"
#include "look/window/control.h"
#include "look/window/fonts.h"
#include "look/window/window.h"
#include "look/window/window_dpi.h"
#include "tests/wine/programs/line_output.h"

namespace {

using tarvik::ChildArgs;
using tarvik::Control;
using tarvik::CreateArgs;
using tarvik::FlatButton;
using tarvik::FlatCheckBox;
using tarvik::FlatEdit;
using tarvik::FlatForm;
using tarvik::FlatHint;
using tarvik::FlatLabel;
using tarvik::FlatPanel;
using tarvik::LayoutRow;
using tarvik::Place;
using tarvik::Scaled;
using tarvik::StatusLine;
using tarvik::SystemDpi;
using tarvik::WindowBase;
using tarvik::WindowDpi;
namespace fonts = tarvik::fonts;

// ---- checks ---------------------------------------------------------------------------------------

class CaseFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Expect(bool holds, const std::string& what) {
    if (!holds)
        throw CaseFailed(what);
}

std::string Describe(long long value) {
    return std::to_string(value);
}
std::string Describe(const std::string& text) {
    return "\"" + text + "\"";
}
std::string Describe(HWND hwnd) {
    char text[32];
    std::snprintf(text, sizeof(text), "window %p", static_cast<void*>(hwnd));
    return text;
}

void ExpectEqual(long long observed, long long expected, const std::string& what) {
    Expect(observed == expected, what + ": expected " + Describe(expected) + ", observed " + Describe(observed));
}
void ExpectEqual(const std::string& observed, const std::string& expected, const std::string& what) {
    Expect(observed == expected, what + ": expected " + Describe(expected) + ", observed " + Describe(observed));
}
void ExpectEqual(HWND observed, HWND expected, const std::string& what) {
    Expect(observed == expected, what + ": expected " + Describe(expected) + ", observed " + Describe(observed));
}

// ---- windows that record what reaches their objects ----------------------------------------------

// What reached an object, kept apart from it so that it can still be read once the object is gone.
struct Seen {
    struct Message {
        UINT message;
        WPARAM wParam;
        HWND child;  // the control a notification concerns
    };
    std::vector<Message> messages;   // through HandleMessage
    std::vector<Message> reflected;  // through OnReflected
    // What the parent's window held as its object when this control's window got WM_DESTROY.
    LONG_PTR parentObjectAtDestroy = -1;

    static bool Has(const std::vector<Message>& list, UINT message, HWND child) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Message& m) { return m.message == message && (!child || m.child == child); });
    }
    bool Got(UINT message, HWND child = nullptr) const { return Has(messages, message, child); }
    bool GotReflected(UINT message, HWND child = nullptr) const { return Has(reflected, message, child); }
};

// The control a notification to a parent concerns, read as the window layer reads it.
HWND ChildOf(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return reinterpret_cast<HWND>(lParam);
        case WM_DRAWITEM:
            return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        case WM_NOTIFY:
            return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        default:
            return nullptr;
    }
}

// The brush a watched control answers WM_CTLCOLOR* with, told apart from whatever a class would give.
HBRUSH ControlBrush() {
    return static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
}

// A control of our own over any standard class, recording what reaches its object. It answers the
// notifications reflected to it, or with `takesReflected` false lets them go on to the parent.
class WatchedControl : public Control {
  public:
    explicit WatchedControl(Seen& seen, bool takesReflected = true) : seen_(seen), takes_(takesReflected) {}

    bool Create(const ChildArgs& args, const CreateArgs& kind) { return CreateControl(args, kind); }

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        seen_.reflected.push_back({message, wParam, ChildOf(message, lParam)});
        if (!takes_)
            return false;
        *result = message == WM_DRAWITEM                          ? TRUE
                  : message == WM_COMMAND || message == WM_NOTIFY ? 0
                                                                  : reinterpret_cast<LRESULT>(ControlBrush());
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen_.messages.push_back({message, wParam, nullptr});
        if (message == WM_DESTROY)
            seen_.parentObjectAtDestroy = GetWindowLongPtrA(GetParent(hwnd_), GWLP_USERDATA);
        return Default(message, wParam, lParam);
    }

  private:
    Seen& seen_;
    bool takes_;
};

constexpr char kWatchedWindowClass[] = "TarvikTestWatchedWindow";

// A window of our own, the parent of the controls of a case, recording what reaches its object.
class WatchedWindow : public tarvik::Window {
  public:
    explicit WatchedWindow(Seen& seen) : seen_(seen) {}

    bool Create(int x = 40, int y = 40, int width = 320, int height = 240) {
        return CreateWindowOf(
            {.className = kWatchedWindowClass, .style = WS_POPUP, .text = "Watched", .place = {x, y, width, height}});
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen_.messages.push_back({message, wParam, ChildOf(message, lParam)});
        return Default(message, wParam, lParam);
    }

  private:
    Seen& seen_;
};

// ---- making controls ------------------------------------------------------------------------------

// Every control of these cases is made here, so that a change to how controls are created touches
// these lines alone.
bool Make(FlatCheckBox& box, HWND parent, int id, const std::string& caption, const Place& at) {
    return box.Create({.parent = parent, .id = id, .place = at, .text = caption});
}
bool Make(FlatButton& button, HWND parent, int id, const std::string& caption, const Place& at) {
    return button.Create({.parent = parent, .id = id, .place = at, .text = caption});
}
bool Make(FlatEdit& edit, HWND parent, int id, const Place& at) {
    return edit.Create({.parent = parent, .id = id, .place = at});
}
bool Make(StatusLine& line, HWND parent, int id, const Place& at) {
    return line.Create({.parent = parent, .id = id, .place = at});
}
bool Make(WatchedControl& control, HWND parent, int id, const char* className, DWORD style, const Place& at) {
    return control.Create({.parent = parent, .id = id, .place = at},
                          {.className = className, .style = WS_VISIBLE | style});
}

// ---- small helpers --------------------------------------------------------------------------------

// Dispatches what is waiting, as a message loop would between two user actions.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string WindowText(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size())))));
    return text;
}

std::wstring WideWindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())))));
    return text;
}

bool Checked(HWND box) {
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The keyboard state of this thread, as GetKeyState reads it, with Shift and Alt held as asked, for
// one scope.
class HeldKeys {
  public:
    HeldKeys(bool shift, bool alt) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(saved_, saved_ + 256, state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

  private:
    BYTE saved_[256] = {};
};

// ---- a later subclass of someone else's ----------------------------------------------------------

// Another part of a program that subclassed a control after us: it counts what it sees and passes
// everything on to the procedure it found.
struct LaterSubclass {
    WNDPROC previous = nullptr;
    int seen = 0;
};
LaterSubclass laterSubclass;

LRESULT CALLBACK LaterSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++laterSubclass.seen;
    return CallWindowProcA(laterSubclass.previous, hwnd, message, wParam, lParam);
}

void UnhookUnderALaterSubclass() {
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    Seen seen;
    auto control = std::make_unique<WatchedControl>(seen);
    Expect(Make(*control, parent.Hwnd(), 1, "BUTTON", BS_AUTOCHECKBOX, {10, 10, 120, 20}), "the control is made");
    const HWND hwnd = control->Hwnd();
    laterSubclass = {};
    laterSubclass.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclassProc)));
    SetWindowTextA(hwnd, "both");
    Expect(laterSubclass.seen > 0 && seen.Got(WM_SETTEXT), "both procedures see the control's messages");

    control.reset();
    const size_t reachedObject = seen.messages.size();
    Expect(GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&LaterSubclassProc),
           "the later subclass is still the control's procedure once our object is gone");
    const int laterBefore = laterSubclass.seen;
    SetWindowTextA(hwnd, "after");
    ExpectEqual(WindowText(hwnd), "after", "the text set through the later subclass and ours");
    Expect(laterSubclass.seen > laterBefore, "the later subclass still sees the control's messages");
    SendMessageA(hwnd, BM_CLICK, 0, 0);
    Expect(Checked(hwnd), "a click still checks the box");
    Expect(parentSeen.Got(WM_COMMAND, hwnd), "the click reaches the parent as a notification of a foreign control");
    ExpectEqual(static_cast<long long>(seen.messages.size()), static_cast<long long>(reachedObject),
                "messages that reached the object after it was gone");

    // The later subclass is taken out as well, the way its owner would: the control goes on working.
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(laterSubclass.previous));
    SetWindowTextA(hwnd, "alone");
    ExpectEqual(WindowText(hwnd), "alone", "the text once the later subclass is gone too");
    SendMessageA(hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    Expect(!Checked(hwnd), "the check state once the later subclass is gone too");
    ExpectEqual(static_cast<long long>(seen.messages.size()), static_cast<long long>(reachedObject),
                "messages that reached the object after both subclasses were gone");
    Expect(DestroyWindow(hwnd) != FALSE, "the control is destroyed");
}

void UnhookOnTopRestoresTheClassProcedure() {
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    const HWND plain = CreateWindowExA(0, "BUTTON", "plain", WS_CHILD | BS_AUTOCHECKBOX, 0, 40, 100, 20, parent.Hwnd(),
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
    Expect(plain != nullptr, "a plain button is made");
    const LONG_PTR classProcedure = GetWindowLongPtrA(plain, GWLP_WNDPROC);
    Seen seen;
    auto control = std::make_unique<WatchedControl>(seen);
    Expect(Make(*control, parent.Hwnd(), 1, "BUTTON", BS_AUTOCHECKBOX, {10, 10, 120, 20}), "the control is made");
    const HWND hwnd = control->Hwnd();
    Expect(GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != classProcedure, "our procedure is in place");
    Expect(Control::FromHwnd(hwnd) == control.get(), "the object is found from its window");

    control.reset();
    Expect(GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == classProcedure, "the class's procedure is back");
    Expect(Control::FromHwnd(hwnd) == nullptr, "no object is found from the window once it is gone");
    const size_t reachedObject = seen.messages.size();
    SetWindowTextA(hwnd, "after");
    SendMessageA(hwnd, BM_CLICK, 0, 0);
    ExpectEqual(WindowText(hwnd), "after", "the text set after the object went");
    Expect(Checked(hwnd), "a click after the object went checks the box");
    ExpectEqual(static_cast<long long>(seen.messages.size()), static_cast<long long>(reachedObject),
                "messages that reached the object after it was gone");
}

// ---- WM_NCDESTROY ---------------------------------------------------------------------------------

constexpr char kSelfSendingClass[] = "TarvikTestSelfSending";
constexpr UINT kLateMessage = WM_APP + 7;

// What a control's class saw in its own WM_NCDESTROY, where it still sends itself a message.
struct LastWords {
    Control* objectFound = nullptr;
    LONG_PTR procedure = 0;
};
LastWords lastWords;

LRESULT CALLBACK SelfSendingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        lastWords.objectFound = Control::FromHwnd(hwnd);
        lastWords.procedure = GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
        SendMessageA(hwnd, kLateMessage, 0, 0);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterSelfSendingClass() {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = SelfSendingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSelfSendingClass;
    RegisterClassExA(&wc);  // a second case finds it registered
}

void NcDestroyDetachesTheObjectFirst() {
    RegisterSelfSendingClass();
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    Seen seen;
    WatchedControl control(seen);
    Expect(Make(control, parent.Hwnd(), 1, kSelfSendingClass, 0, {10, 10, 50, 20}), "the control is made");
    const HWND hwnd = control.Hwnd();
    lastWords = {};

    Expect(DestroyWindow(hwnd) != FALSE, "the control's window is destroyed");
    Expect(lastWords.objectFound == nullptr, "the class's WM_NCDESTROY finds no object behind the window");
    Expect(lastWords.procedure == reinterpret_cast<LONG_PTR>(&SelfSendingProc),
           "the class's own procedure is back when its WM_NCDESTROY runs");
    Expect(!seen.Got(kLateMessage), "a message the class sends itself in WM_NCDESTROY does not reach the object");
    Expect(seen.Got(WM_DESTROY), "the object saw WM_DESTROY");
    Expect(!seen.Got(WM_NCDESTROY), "the object's handler saw no WM_NCDESTROY");
    ExpectEqual(control.Hwnd(), nullptr, "the object's window once the window is gone");
    const size_t reachedObject = seen.messages.size();
    SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("late"));
    ExpectEqual(static_cast<long long>(seen.messages.size()), static_cast<long long>(reachedObject),
                "messages that reached the object after its window was gone");
}

void DestroyingTheParentDestroysTheControls() {
    // The objects outlive their windows and go at the end of the case, touching no window then.
    Seen parentSeen;
    Seen firstSeen;
    Seen secondSeen;
    WatchedWindow parent(parentSeen);
    WatchedControl first(firstSeen);
    WatchedControl second(secondSeen);
    FlatButton button;
    FlatCheckBox box;
    FlatEdit edit;
    StatusLine line;
    Expect(parent.Create(), "the parent window is made");
    const HWND p = parent.Hwnd();
    Expect(Make(first, p, 1, "BUTTON", BS_AUTOCHECKBOX, {0, 0, 80, 20}) &&
               Make(second, p, 2, "EDIT", 0, {0, 20, 80, 20}) && Make(button, p, 3, "&Run", {0, 40, 80, 20}) &&
               Make(box, p, 4, "Hidden", {0, 60, 80, 20}) && Make(edit, p, 5, {0, 80, 80, 20}) &&
               Make(line, p, 6, {0, 100, 200, 16}),
           "the controls are made");
    const std::vector<const Control*> controls = {&first, &second, &button, &box, &edit, &line};
    std::vector<HWND> windows;
    for (const Control* control : controls)
        windows.push_back(control->Hwnd());

    Expect(DestroyWindow(p) != FALSE, "the parent window is destroyed");
    ExpectEqual(parent.Hwnd(), nullptr, "the parent object's window");
    for (size_t i = 0; i < controls.size(); ++i) {
        ExpectEqual(controls[i]->Hwnd(), nullptr, "the window of control " + std::to_string(i + 1));
        Expect(!IsWindow(windows[i]), "control " + std::to_string(i + 1) + " is destroyed");
    }
    for (const Seen* seen : {&parentSeen, &firstSeen, &secondSeen}) {
        Expect(seen->Got(WM_DESTROY) && !seen->Got(WM_NCDESTROY),
               "each watched window saw WM_DESTROY and its handler no WM_NCDESTROY");
    }
}

void AFormsObjectGoesWithItsWindow() {
    Seen seen;
    auto window = std::make_unique<WatchedWindow>(seen);
    Expect(window->Create(), "the window is made");
    const HWND hwnd = window->Hwnd();
    Seen childSeen;
    WatchedControl child(childSeen);
    Expect(Make(child, hwnd, 1, "STATIC", 0, {0, 0, 50, 20}), "a control on it is made");
    Expect(GetWindowLongPtrA(hwnd, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(window.get()),
           "the window holds its object");

    window.reset();
    Expect(!IsWindow(hwnd), "deleting the object destroys its window");
    ExpectEqual(child.Hwnd(), nullptr, "the control's window, gone with its parent");
    Expect(childSeen.Got(WM_DESTROY), "the control saw WM_DESTROY");
    ExpectEqual(childSeen.parentObjectAtDestroy, 0, "the object the window held while its controls were destroyed");
}

// ---- reflection -----------------------------------------------------------------------------------

void NotificationsGoBackToTheControl() {
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    const HWND p = parent.Hwnd();

    struct Row {
        const char* what;
        const char* className;
        DWORD style;
        bool takes;
        UINT message;
    };
    const Row rows[] = {
        {"an owner-drawn button's WM_DRAWITEM", "BUTTON", BS_OWNERDRAW, true, WM_DRAWITEM},
        {"a static's WM_CTLCOLORSTATIC", "STATIC", SS_LEFT, true, WM_CTLCOLORSTATIC},
        {"an edit's WM_CTLCOLOREDIT", "EDIT", 0, true, WM_CTLCOLOREDIT},
        {"a push button's WM_CTLCOLORBTN", "BUTTON", BS_PUSHBUTTON, true, WM_CTLCOLORBTN},
        {"a WM_CTLCOLORSTATIC the control declines", "STATIC", SS_LEFT, false, WM_CTLCOLORSTATIC},
    };
    std::vector<std::unique_ptr<Seen>> seens;
    std::vector<std::unique_ptr<WatchedControl>> controls;
    int y = 0;
    for (const Row& row : rows) {
        seens.push_back(std::make_unique<Seen>());
        controls.push_back(std::make_unique<WatchedControl>(*seens.back(), row.takes));
        Expect(Make(*controls.back(), p, static_cast<int>(controls.size()), row.className, row.style, {0, y, 100, 20}),
               std::string("the control of ") + row.what + " is made");
        SetWindowTextA(controls.back()->Hwnd(), "text");
        y += 22;
    }
    const HWND foreign = CreateWindowExA(0, "STATIC", "foreign", WS_CHILD | WS_VISIBLE, 0, y, 100, 20, p, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
    Expect(foreign != nullptr, "a static of no object of ours is made");

    // Painting makes every control send its parent what it sends when it draws.
    ShowWindow(p, SW_SHOWNOACTIVATE);
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const HWND hwnd = controls[i]->Hwnd();
        Expect(seens[i]->GotReflected(row.message, hwnd), std::string(row.what) + " reaches the control's object");
        Expect(parentSeen.Got(row.message, hwnd) == !row.takes,
               std::string(row.what) + (row.takes ? " stays with the control" : " goes on to the parent"));
    }
    Expect(parentSeen.Got(WM_CTLCOLORSTATIC, foreign), "a foreign static's WM_CTLCOLORSTATIC reaches the parent");

    // The control's answer is the parent's answer.
    const HWND staticHwnd = controls[1]->Hwnd();
    HDC dc = GetDC(staticHwnd);
    const LRESULT brush =
        SendMessageA(p, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(staticHwnd));
    ReleaseDC(staticHwnd, dc);
    Expect(brush == reinterpret_cast<LRESULT>(ControlBrush()),
           "the parent answers WM_CTLCOLORSTATIC with the control's brush");

    // A click: WM_COMMAND with BN_CLICKED from the button to its parent.
    const HWND button = controls[0]->Hwnd();
    SendMessageA(button, BM_CLICK, 0, 0);
    Expect(seens[0]->GotReflected(WM_COMMAND, button), "a click's WM_COMMAND reaches the button's object");
    Expect(!parentSeen.Got(WM_COMMAND, button), "a click's WM_COMMAND the button took stays with it");
    const auto command = std::find_if(seens[0]->reflected.begin(), seens[0]->reflected.end(),
                                      [](const Seen::Message& m) { return m.message == WM_COMMAND; });
    ExpectEqual(HIWORD(command->wParam), BN_CLICKED, "the notification code reflected");
    ExpectEqual(LOWORD(command->wParam), 1, "the control id reflected");

    // The system's controls send no WM_NOTIFY; one made up as the common controls send it.
    NMHDR header = {button, 1, static_cast<UINT>(NM_CLICK)};
    SendMessageA(p, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
    Expect(seens[0]->GotReflected(WM_NOTIFY, button), "a WM_NOTIFY reaches the object of the control it names");
    Expect(!parentSeen.Got(WM_NOTIFY, button), "the WM_NOTIFY the control took stays with it");
}

// ---- the check box --------------------------------------------------------------------------------

void CheckBoxClicksOncePerClick() {
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    FlatCheckBox box;
    Expect(Make(box, parent.Hwnd(), 1, "&Archive", {10, 10, 120, 20}), "the check box is made");
    const HWND hwnd = box.Hwnd();
    int clicks = 0;
    bool checkedInHandler = false;
    box.SetOnClick([&] {
        ++clicks;
        checkedInHandler = box.Checked();
    });

    const LPARAM spaceDown = 1 | (MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC) << 16);
    const LPARAM spaceUp = spaceDown | (1u << 30) | (1u << 31);
    struct Row {
        const char* what;
        void (*act)(HWND hwnd, LPARAM down, LPARAM up);
        int clicks;
        bool checked;
    };
    const Row rows[] = {
        {"BM_CLICK", [](HWND h, LPARAM, LPARAM) { SendMessageA(h, BM_CLICK, 0, 0); }, 1, true},
        {"a mouse click",
         [](HWND h, LPARAM, LPARAM) {
             SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         },
         1, true},
        {"the space bar",
         [](HWND h, LPARAM down, LPARAM up) {
             SetFocus(h);
             SendMessageA(h, WM_KEYDOWN, VK_SPACE, down);
             SendMessageA(h, WM_CHAR, ' ', down);
             SendMessageA(h, WM_KEYUP, VK_SPACE, up);
         },
         1, true},
        {"BM_SETCHECK", [](HWND h, LPARAM, LPARAM) { SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0); }, 0, true},
        {"a letter typed into the box", [](HWND h, LPARAM down, LPARAM) { SendMessageA(h, WM_CHAR, 'a', down); }, 0,
         false},
    };
    for (const Row& row : rows) {
        SendMessageA(hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
        clicks = 0;
        checkedInHandler = false;
        row.act(hwnd, spaceDown, spaceUp);
        Pump();
        ExpectEqual(clicks, row.clicks, std::string("clicks handled for ") + row.what);
        ExpectEqual(box.Checked(), row.checked, std::string("checked after ") + row.what);
        if (row.clicks > 0)
            Expect(checkedInHandler, std::string("the handler of ") + row.what + " sees the new state");
    }

    // SetChecked runs the handler as a user's click would, but only for a real change.
    struct SetRow {
        bool before;
        bool set;
        int clicks;
    };
    const SetRow setRows[] = {{false, true, 1}, {true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const SetRow& row : setRows) {
        SendMessageA(hwnd, BM_SETCHECK, row.before ? BST_CHECKED : BST_UNCHECKED, 0);
        clicks = 0;
        box.SetChecked(row.set);
        const std::string what = std::string("SetChecked(") + (row.set ? "true" : "false") + ") on a box " +
                                 (row.before ? "" : "not ") + "checked";
        ExpectEqual(clicks, row.clicks, "clicks handled for " + what);
        ExpectEqual(box.Checked(), row.set, "checked after " + what);
    }
}

// ---- a form of ours -------------------------------------------------------------------------------

constexpr char kFormClass[] = "TarvikTestForm";
// Posted to a form's window; its wParam numbers it, so each form lists the ones it saw.
constexpr UINT kNumbered = WM_APP + 1;

// A form with a path field, three boxes and two buttons. Its FormActivate focuses what it is told to;
// it lists the numbered messages the application's loop asked it about and those its window got.
class TestForm : public FlatForm {
  public:
    // `quitParent`, when given, holds the last control, the Quit button, in place of the form: a window
    // that has gone makes that control fail after the others were made.
    bool Create(const std::string& caption = "Form", HWND owner = nullptr, HWND quitParent = nullptr) {
        quitParent_ = quitParent;
        return CreateForm({.className = kFormClass,
                           .style = WS_POPUP,
                           .text = caption,
                           .place = {200, 200, 260, 160},
                           .parent = owner},
                          100);
    }
    void Activate() { ShowActive(); }

    Control* focusOnActivate = nullptr;
    int activations = 0;
    bool formCreated = false;
    std::vector<WPARAM> asked;       // numbered messages PreTranslateMessage saw
    std::vector<WPARAM> dispatched;  // numbered messages the window procedure saw
    bool answer = false;             // PreTranslateMessage's answer to a numbered message
    // Run when the form is asked about a numbered message. It must not throw: the loop would show the
    // exception in an error box and wait for a user.
    std::function<void(WPARAM)> onAsked;
    FlatEdit path;
    FlatCheckBox first;
    FlatCheckBox second;
    FlatCheckBox third;
    FlatButton run;
    FlatButton quit;

  protected:
    bool CreateControls() override {
        return Make(path, hwnd_, 1, {10, 30, 200, 20}) && Make(first, hwnd_, 2, "&First", {10, 55, 100, 18}) &&
               Make(second, hwnd_, 3, "&Second", {10, 75, 100, 18}) &&
               Make(third, hwnd_, 4, "&Third", {10, 95, 100, 18}) && Make(run, hwnd_, 5, "&Run", {120, 55, 60, 22}) &&
               Make(quit, quitParent_ ? quitParent_ : hwnd_, 6, "Save && &Quit", {120, 80, 100, 22});
    }
    void FormCreate() override { formCreated = true; }
    void FormActivate() override {
        ++activations;
        if (focusOnActivate)
            SetFocus(focusOnActivate->Hwnd());
    }
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message != kNumbered)
            return false;
        asked.push_back(msg.wParam);
        if (onAsked)
            onAsked(msg.wParam);
        return answer;
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kNumbered) {
            dispatched.push_back(wParam);
            return 0;
        }
        return FlatForm::HandleMessage(message, wParam, lParam);
    }

  private:
    HWND quitParent_ = nullptr;
};

// ---- focus on activation --------------------------------------------------------------------------

void ActivationFocusesWhereFormActivateSays() {
    TestForm form;
    Expect(form.Create(), "the form is made");
    Seen otherSeen;
    WatchedWindow other(otherSeen);
    Expect(other.Create(400, 40, 100, 60), "another window is made");
    ShowWindow(other.Hwnd(), SW_SHOWNOACTIVATE);

    struct Row {
        const char* what;
        Control* target;
        Control* focusedBefore;  // where the focus was left when the form was last active
        HWND expected;
    };
    const Row rows[] = {
        {"the second box", &form.second, nullptr, form.second.Hwnd()},
        {"the path field, the focus having been left on a box", &form.path, &form.first, form.path.Hwnd()},
        {"the third box, the focus having been left on the path field", &form.third, &form.path, form.third.Hwnd()},
        {"nothing: the form itself", nullptr, &form.second, form.Hwnd()},
    };
    for (const Row& row : rows) {
        if (row.focusedBefore)
            SetFocus(row.focusedBefore->Hwnd());
        SetActiveWindow(other.Hwnd());
        ExpectEqual(GetActiveWindow(), other.Hwnd(),
                    std::string("the active window before activating for ") + row.what);
        form.focusOnActivate = row.target;
        const int activations = form.activations;
        form.Activate();
        ExpectEqual(GetActiveWindow(), form.Hwnd(), std::string("the active window after activating for ") + row.what);
        ExpectEqual(form.activations - activations, 1, std::string("FormActivate calls for ") + row.what);
        ExpectEqual(GetFocus(), row.expected, std::string("the focus after activating for ") + row.what);
    }
}

// ---- the form's keyboard --------------------------------------------------------------------------

bool PreTranslate(tarvik::FormKeyboard& keyboard, HWND target, UINT message, WPARAM key) {
    MSG msg = {};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = 1;
    return keyboard.PreTranslate(msg);
}

void TabPassesOverWhatCannotTakeTheFocus() {
    TestForm form;
    Expect(form.Create(), "the form is made");
    form.focusOnActivate = &form.path;
    form.Activate();
    tarvik::FormKeyboard keyboard(form);
    keyboard.SetTabOrder({&form.path, &form.first, &form.second, &form.third});
    EnableWindow(form.second.Hwnd(), FALSE);

    struct Row {
        const char* what;
        Control* from;
        bool shift;
        Control* to;
    };
    const Row rows[] = {
        {"Tab from the path field", &form.path, false, &form.first},
        {"Tab passes over a disabled box", &form.first, false, &form.third},
        {"Tab from the last wraps", &form.third, false, &form.path},
        {"Shift+Tab from the first wraps", &form.path, true, &form.third},
        {"Shift+Tab passes over the disabled box", &form.third, true, &form.first},
    };
    for (const Row& row : rows) {
        SetFocus(row.from->Hwnd());
        HeldKeys keys(row.shift, false);
        Expect(PreTranslate(keyboard, row.from->Hwnd(), WM_KEYDOWN, VK_TAB), std::string(row.what) + " is taken");
        ExpectEqual(GetFocus(), row.to->Hwnd(), std::string("the focus after ") + row.what);
    }
    ShowWindow(form.third.Hwnd(), SW_HIDE);
    SetFocus(form.first.Hwnd());
    HeldKeys keys(false, false);
    PreTranslate(keyboard, form.first.Hwnd(), WM_KEYDOWN, VK_TAB);
    ExpectEqual(GetFocus(), form.path.Hwnd(), "the focus after Tab over a disabled and a hidden box");
    SetWindowLongPtrA(form.first.Hwnd(), GWL_STYLE, GetWindowLongPtrA(form.first.Hwnd(), GWL_STYLE) & ~WS_TABSTOP);
    PreTranslate(keyboard, form.path.Hwnd(), WM_KEYDOWN, VK_TAB);
    ExpectEqual(GetFocus(), form.path.Hwnd(), "the focus after Tab where nothing else is a tab stop");
}

void AltAndALetterClicksTheMarkedButton() {
    TestForm form;
    Expect(form.Create(), "the form is made");
    // Reached by Alt and their letters only: one marked in its caption, one whose caption marks none.
    FlatButton undo;
    FlatButton just;
    Expect(Make(undo, form.Hwnd(), 7, "&Undo", {190, 55, 60, 22}), "the Undo button is made");
    Expect(Make(just, form.Hwnd(), 8, "just this one", {190, 80, 60, 22}), "the just button is made");
    tarvik::FormKeyboard keyboard(form);
    keyboard.SetButtons({{&form.run}, {&form.quit}, {&undo, '\0', true}, {&just, 'J', true}});
    int runs = 0;
    int quits = 0;
    int undos = 0;
    int justs = 0;
    form.run.SetOnClick([&] { ++runs; });
    form.quit.SetOnClick([&] { ++quits; });
    undo.SetOnClick([&] { ++undos; });
    just.SetOnClick([&] { ++justs; });
    form.first.SetOnChar([&](char c) { return keyboard.ClickAccelerator(c); });
    Seen outsideSeen;
    WatchedWindow outside(outsideSeen);
    Expect(outside.Create(), "a window outside the form is made");

    struct Row {
        const char* what;
        HWND target;
        UINT message;
        WPARAM key;
        bool alt;
        bool taken;
        int runs, quits, undos, justs;
    };
    const Row rows[] = {
        {"Alt+R", form.path.Hwnd(), WM_SYSKEYDOWN, 'R', true, true, 1, 0, 0, 0},
        {"Alt+Q, marked after a literal ampersand", form.first.Hwnd(), WM_SYSKEYDOWN, 'Q', true, true, 0, 1, 0, 0},
        {"Alt+S, the ampersand of \"&&\"", form.path.Hwnd(), WM_SYSKEYDOWN, 'S', true, false, 0, 0, 0, 0},
        {"Alt+X, marked nowhere", form.path.Hwnd(), WM_SYSKEYDOWN, 'X', true, false, 0, 0, 0, 0},
        {"R without Alt", form.path.Hwnd(), WM_SYSKEYDOWN, 'R', false, false, 0, 0, 0, 0},
        {"Alt+R to a window outside the form", outside.Hwnd(), WM_SYSKEYDOWN, 'R', true, false, 0, 0, 0, 0},
        {"Alt+F4, no letter", form.path.Hwnd(), WM_SYSKEYDOWN, VK_F4, true, false, 0, 0, 0, 0},
        {"Alt+U, an Alt-only button", form.first.Hwnd(), WM_SYSKEYDOWN, 'U', true, true, 0, 0, 1, 0},
        {"Alt+J, a letter of the button's own", form.path.Hwnd(), WM_SYSKEYDOWN, 'J', true, true, 0, 0, 0, 1},
    };
    for (const Row& row : rows) {
        runs = quits = undos = justs = 0;
        HeldKeys keys(false, row.alt);
        ExpectEqual(PreTranslate(keyboard, row.target, row.message, row.key), row.taken,
                    std::string(row.what) + " taken by the form's keyboard");
        ExpectEqual(runs, row.runs, std::string("Run clicks after ") + row.what);
        ExpectEqual(quits, row.quits, std::string("Quit clicks after ") + row.what);
        ExpectEqual(undos, row.undos, std::string("Undo clicks after ") + row.what);
        ExpectEqual(justs, row.justs, std::string("just clicks after ") + row.what);
    }

    // A letter typed into a check box, which has no use for it, is an accelerator too, but not of the
    // Alt-only buttons: it goes to the box, which ignores it.
    struct Typed {
        char letter;
        int runs, undos, justs;
    };
    const Typed typed[] = {{'r', 1, 0, 0}, {'u', 0, 0, 0}, {'U', 0, 0, 0}, {'j', 0, 0, 0}};
    for (const Typed& row : typed) {
        runs = undos = justs = 0;
        SendMessageA(form.first.Hwnd(), WM_CHAR, static_cast<WPARAM>(row.letter), 1);
        const std::string what = std::string(1, row.letter) + " typed into a box";
        ExpectEqual(runs, row.runs, "Run clicks after " + what);
        ExpectEqual(undos, row.undos, "Undo clicks after " + what);
        ExpectEqual(justs, row.justs, "just clicks after " + what);
        Expect(!form.first.Checked(), "the box is not checked after " + what);
    }

    // While a modal window of the form's is up the form is disabled: its keys click nothing.
    EnableWindow(form.Hwnd(), FALSE);
    runs = undos = 0;
    {
        HeldKeys keys(false, true);
        PreTranslate(keyboard, form.path.Hwnd(), WM_SYSKEYDOWN, 'U');
    }
    SendMessageA(form.first.Hwnd(), WM_CHAR, 'r', 1);
    ExpectEqual(runs + undos, 0, "clicks while the form is disabled");
    EnableWindow(form.Hwnd(), TRUE);
}

void KeysRunTheirCommands() {
    TestForm form;
    Expect(form.Create(), "the form is made");
    tarvik::FormKeyboard keyboard(form);
    int browses = 0;
    int abouts = 0;
    keyboard.SetCommands({{.key = VK_F4, .run = [&] { ++browses; }},
                          {.key = VK_DOWN, .alt = true, .in = &form.path, .run = [&] { ++browses; }},
                          {.key = VK_F1, .run = [&] { ++abouts; }}});
    struct Row {
        const char* what;
        HWND target;
        UINT message;
        WPARAM key;
        bool alt;
        bool taken;
        int browses, abouts;
        LPARAM flags;
    };
    const Row rows[] = {
        {"F4 in the path field", form.path.Hwnd(), WM_KEYDOWN, VK_F4, false, true, 1, 0, 1},
        {"F4 in a box", form.first.Hwnd(), WM_KEYDOWN, VK_F4, false, true, 1, 0, 1},
        {"F4 held down, repeated", form.first.Hwnd(), WM_KEYDOWN, VK_F4, false, true, 0, 0, 1 | (1 << 30)},
        {"Alt+F4, which closes", form.path.Hwnd(), WM_SYSKEYDOWN, VK_F4, true, false, 0, 0, 1},
        {"Alt+Down in the path field", form.path.Hwnd(), WM_SYSKEYDOWN, VK_DOWN, true, true, 1, 0, 1},
        {"Alt+Down in a box", form.first.Hwnd(), WM_SYSKEYDOWN, VK_DOWN, true, false, 0, 0, 1},
        {"Down in the path field", form.path.Hwnd(), WM_KEYDOWN, VK_DOWN, false, false, 0, 0, 1},
        {"F1 on a button", form.run.Hwnd(), WM_KEYDOWN, VK_F1, false, true, 0, 1, 1},
        {"Alt+F1", form.path.Hwnd(), WM_SYSKEYDOWN, VK_F1, true, false, 0, 0, 1},
        {"F1 released", form.path.Hwnd(), WM_KEYUP, VK_F1, false, false, 0, 0, 1},
    };
    for (const Row& row : rows) {
        browses = abouts = 0;
        HeldKeys keys(false, row.alt);
        MSG msg = {};
        msg.hwnd = row.target;
        msg.message = row.message;
        msg.wParam = row.key;
        msg.lParam = row.flags;
        ExpectEqual(keyboard.PreTranslate(msg), row.taken, std::string(row.what) + " taken by the form's keyboard");
        ExpectEqual(browses, row.browses, std::string("browses after ") + row.what);
        ExpectEqual(abouts, row.abouts, std::string("Abouts after ") + row.what);
    }

    // A key left in the queue while a modal window of the form's is up is taken, and runs nothing.
    EnableWindow(form.Hwnd(), FALSE);
    browses = abouts = 0;
    HeldKeys keys(false, false);
    Expect(PreTranslate(keyboard, form.path.Hwnd(), WM_KEYDOWN, VK_F4), "F4 taken while the form is disabled");
    Expect(PreTranslate(keyboard, form.path.Hwnd(), WM_KEYDOWN, VK_F1), "F1 taken while the form is disabled");
    ExpectEqual(browses + abouts, 0, "commands run while the form is disabled");
    EnableWindow(form.Hwnd(), TRUE);
}

// ---- the status line ------------------------------------------------------------------------------

void StatusLineAnswersItsTextInBothCharacterSets() {
    Seen parentSeen;
    WatchedWindow parent(parentSeen);
    Expect(parent.Create(), "the parent window is made");
    StatusLine line;
    // Narrow: the text drawn is shortened, the text kept is not.
    Expect(Make(line, parent.Hwnd(), 1, {0, 0, 60, 16}), "the status line is made");
    const HWND hwnd = line.Hwnd();
    const std::string utf8 = "  C:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\\\xE6\x97\xA5\xE6\x9C\xAC.txt";
    const std::wstring wide = L"  C:\\\u03A9\u03BC\u03AD\u03B3\u03B1\\\u65E5\u672C.txt";

    line.SetText(utf8);
    ExpectEqual(line.Text(), utf8, "the text kept");
    ExpectEqual(WindowText(hwnd), utf8, "the text read through the ANSI call");
    ExpectEqual(GetWindowTextLengthA(hwnd), static_cast<long long>(utf8.size()), "the ANSI length");
    Expect(WideWindowText(hwnd) == wide, "the text read through the wide call");

    SetWindowTextW(hwnd, L"\u00C4rger\\x");
    ExpectEqual(line.Text(), "\xC3\x84rger\\x", "the text kept after a wide WM_SETTEXT");
    SetWindowTextA(hwnd, "plain");
    ExpectEqual(line.Text(), "plain", "the text kept after an ANSI WM_SETTEXT");
    line.SetText("");
    ExpectEqual(WindowText(hwnd), "", "an empty text");
}

// ---- centring -------------------------------------------------------------------------------------

void CentreWindowMovesItIntoTheMiddle() {
    Seen seen;
    WatchedWindow window(seen);
    Expect(window.Create(0, 0, 201, 101), "the window is made");
    struct Row {
        const char* what;
        RECT area;
        bool clamp;
        POINT expected;
    };
    const Row rows[] = {
        {"an area with offsets", {100, 50, 900, 650}, true, {399, 299}},
        {"a monitor at negative coordinates", {-1920, -200, 0, 880}, true, {-1061, 289}},
        {"an area smaller than the window, clamped", {-300, -300, -200, -250}, true, {-300, -300}},
        {"an area smaller than the window, not clamped", {-300, -300, -200, -250}, false, {-350, -325}},
    };
    for (const Row& row : rows) {
        tarvik::CentreWindow(window.Hwnd(), row.area, row.clamp);
        RECT placed = {};
        GetWindowRect(window.Hwnd(), &placed);
        ExpectEqual(placed.left, row.expected.x, std::string("left on ") + row.what);
        ExpectEqual(placed.top, row.expected.y, std::string("top on ") + row.what);
        ExpectEqual(placed.right - placed.left, 201, std::string("width on ") + row.what);
        ExpectEqual(placed.bottom - placed.top, 101, std::string("height on ") + row.what);
    }
}

// ---- the application's loop and the active form ---------------------------------------------------

std::string Numbers(const std::vector<WPARAM>& numbers) {
    std::string text = "{";
    for (const WPARAM n : numbers)
        text += (text.size() > 1 ? ", " : "") + std::to_string(n);
    return text + "}";
}

// Posts message `number` to `form`'s window and lets the application's loop take it.
void Deliver(TestForm& form, WPARAM number) {
    PostMessageA(form.Hwnd(), kNumbered, number, 0);
    tarvik::Application::Instance().ProcessMessages();
}

std::string Which(const FlatForm* form, const TestForm& a, const TestForm& b) {
    return form == nullptr ? "none" : form == &a ? "A" : form == &b ? "B" : "another";
}

void MakeActive(TestForm& form, const std::string& caption, HWND owner = nullptr) {
    Expect(form.Create(caption, owner), caption + " is made");
    form.Activate();
}

// The numbered messages `form` was asked about, and those its window got.
void ExpectSeen(const std::string& name,
                const TestForm& form,
                const std::string& asked,
                const std::string& dispatched) {
    ExpectEqual(Numbers(form.asked), asked, "asked by " + name);
    ExpectEqual(Numbers(form.dispatched), dispatched, "dispatched to " + name);
}

// A modal form over its owner: only the active one is asked, whichever window the message is for, and
// what it does not answer goes on to the window it was posted to.
void OnlyTheActiveFormIsAsked() {
    TestForm a;
    TestForm b;
    MakeActive(a, "Form A");
    MakeActive(b, "Form B", a.Hwnd());
    ExpectEqual(Which(FlatForm::Active(), a, b), "B", "the active form");
    Deliver(a, 1);
    ExpectSeen("A", a, "{}", "{1}");
    ExpectSeen("B", b, "{1}", "{}");

    a.Activate();
    ExpectEqual(Which(FlatForm::Active(), a, b), "A", "the active form after A's activation");
    Deliver(b, 2);
    ExpectSeen("A", a, "{2}", "{1}");
    ExpectSeen("B", b, "{1}", "{2}");
}

void AnAnsweredMessageGoesNoFurther() {
    TestForm a;
    MakeActive(a, "Form A");
    a.answer = true;
    Deliver(a, 3);
    ExpectSeen("A", a, "{3}", "{}");
}

// A handler run from PreTranslateMessage that opens a form and pumps messages (as a click that opens
// the About window, or a walk, does): the nested loop asks the form active then, and after it has
// gone, the one active again. What the handler sees is checked once the loop has it back.
void ANestedLoopAsksTheFormActiveThen() {
    TestForm a;
    MakeActive(a, "Form A");
    bool nestedMade = false;
    std::string nestedActive;
    std::vector<WPARAM> askedByB;
    a.onAsked = [&](WPARAM number) {
        if (number != 5)
            return;
        auto b = std::make_unique<TestForm>();
        nestedMade = b->Create("Form B", a.Hwnd());
        b->Activate();
        nestedActive = Which(FlatForm::Active(), a, *b);
        Deliver(a, 6);
        askedByB = b->asked;
        b.reset();
        a.Activate();
    };
    Deliver(a, 5);
    Expect(nestedMade, "Form B in the nested loop is made");
    ExpectEqual(nestedActive, "B", "the active form in the nested loop");
    ExpectEqual(Numbers(askedByB), "{6}", "asked by B in the nested loop");
    // 6 went on to A's window inside the handler that A was asked 5 with; 5 followed.
    ExpectSeen("A", a, "{5}", "{6, 5}");
    Expect(FlatForm::Active() == &a, "A is the active form after B has gone");
    Deliver(a, 7);
    ExpectSeen("A after B has gone", a, "{5, 7}", "{6, 5, 7}");
}

// A form whose window goes while it is the active one, or which goes with its window, is no longer
// asked. Alone on the screen, so that no other form of ours takes the activation over.
void AFormGoneIsNeverAsked() {
    TestForm outlived;
    MakeActive(outlived, "Form A");
    Expect(FlatForm::Active() == &outlived, "the form whose window goes is the active form");
    DestroyWindow(outlived.Hwnd());
    Expect(FlatForm::Active() == nullptr, "its window gone, it is not the active form");

    {
        TestForm gone;
        MakeActive(gone, "Form B");
        Expect(FlatForm::Active() == &gone, "the form that goes is the active form");
    }
    Expect(FlatForm::Active() == nullptr, "gone, it is not the active form");
}

// ---- a form whose control cannot be made ----------------------------------------------------------

// A control that cannot be made (here: its parent is a window that has gone) fails the whole form:
// false, the system's error kept, no window left, FormCreate not run.
void AControlNotMadeLeavesNoWindow() {
    const HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    TestForm form;
    SetLastError(0);
    const bool made = form.Create("Form not made", nullptr, gone);
    const DWORD error = GetLastError();
    Expect(!made, "CreateForm answered false");
    ExpectEqual(error, ERROR_INVALID_WINDOW_HANDLE, "the system's error");
    ExpectEqual(form.Hwnd(), nullptr, "the form's window");
    ExpectEqual(form.path.Hwnd(), nullptr, "the window of a control made before the one that failed");
    ExpectEqual(FindWindowA(kFormClass, "Form not made"), nullptr, "a window of the form left");
    Expect(!form.formCreated, "FormCreate did not run");

    TestForm whole;
    Expect(whole.Create("Form made"), "a form whose controls are all made is made");
    Expect(whole.formCreated, "its FormCreate ran");
    const std::vector<const Control*> controls = {&whole.path,  &whole.first, &whole.second,
                                                  &whole.third, &whole.run,   &whole.quit};
    for (size_t i = 0; i < controls.size(); ++i) {
        Expect(controls[i]->Hwnd() != nullptr && IsChild(whole.Hwnd(), controls[i]->Hwnd()),
               "control " + std::to_string(i + 1) + " of the form made is there");
    }
}

// ---- a new DPI ------------------------------------------------------------------------------------

// A form laid out from a table: a panel holding a label, a path field, a box, a button and a status
// line along the bottom edge. It counts its FormDpiChanged calls.
class ScaledForm : public FlatForm {
  public:
    static constexpr Place kSize = {0, 0, 254, 120};
    bool Create() {
        return CreateForm({.className = kFormClass, .style = WS_POPUP, .text = "Scaled", .place = kSize}, 100);
    }
    int dpiChanges = 0;
    FlatPanel panel;
    FlatLabel label;
    FlatEdit path;
    FlatCheckBox box;
    FlatButton button;
    StatusLine line;
    FlatHint hint;
    // clang-format off
    const std::vector<std::pair<WindowBase*, Place>> designed = {
        {&panel, {4, 21, 244, 44}}, {&label, {8, 3, 79, 13}}, {&path, {8, 17, 199, 19}},
        {&box, {8, 70, 81, 17}}, {&button, {100, 70, 51, 21}}, {&line, {0, 107, 254, 13}},
    };
    // clang-format on

  protected:
    bool CreateControls() override {
        using enum tarvik::ControlKind;
        WindowBase* const windows[] = {this, &panel, &label, &path, &box, &button, &line};
        const LayoutRow rows[] = {
            {kPanel, 1, 0, 1, designed[0].second},          {kLabel, 2, 1, 2, designed[1].second, "File or Folder:"},
            {kEdit, 3, 1, 3, designed[2].second},           {kCheckBox, 4, 0, 4, designed[3].second, "Archive"},
            {kButton, 5, 0, 5, designed[4].second, "&Run"}, {kStatusLine, 6, 0, 6, designed[5].second, "  Ready."},
        };
        return CreateLayout(rows, windows, hint);
    }
    void FormDpiChanged() override { ++dpiChanges; }
};

Place PlaceInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string Describe(const Place& place) {
    return "{" + std::to_string(place.x) + ", " + std::to_string(place.y) + ", " + std::to_string(place.width) + ", " +
           std::to_string(place.height) + "}";
}

void ExpectPlace(const Place& observed, const Place& expected, const std::string& what) {
    Expect(observed.x == expected.x && observed.y == expected.y && observed.width == expected.width &&
               observed.height == expected.height,
           what + ": expected " + Describe(expected) + ", observed " + Describe(observed));
}

void ANewDpiLaysTheFormOutAgain() {
    const int system = SystemDpi();
    ScaledForm form;
    Expect(form.Create(), "the form is made");
    ExpectEqual(WindowDpi(form.line.Hwnd()), system, "a control's DPI at first: the system's");
    ExpectEqual(WindowDpi(form.label.Hwnd()), system, "the DPI of a control in a panel");

    for (const int dpi : {144, 192, 120, system}) {
        const std::string at = " at " + std::to_string(dpi) + " DPI";
        SIZE asked = {};
        const LRESULT answered =
            SendMessageA(form.Hwnd(), 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi, reinterpret_cast<LPARAM>(&asked));
        const Place size = Scaled(ScaledForm::kSize, dpi);
        Expect(answered != 0, "WM_GETDPISCALEDSIZE answered" + at);
        ExpectEqual(asked.cx, size.width, "the width it asks for" + at);
        ExpectEqual(asked.cy, size.height, "the height it asks for" + at);

        // A suggested rectangle a little off the designed size: the form takes it as it is.
        const RECT suggested = {300 + dpi, 150, 300 + dpi + size.width + 3, 150 + size.height + 1};
        const int before = form.dpiChanges;
        SendMessageA(form.Hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        ExpectEqual(form.dpiChanges, before + 1, "FormDpiChanged calls" + at);
        RECT window;
        GetWindowRect(form.Hwnd(), &window);
        ExpectPlace({window.left, window.top, window.right - window.left, window.bottom - window.top},
                    {suggested.left, suggested.top, suggested.right - suggested.left, suggested.bottom - suggested.top},
                    "the form's rectangle" + at);
        ExpectEqual(WindowDpi(form.label.Hwnd()), dpi, "a control's DPI" + at);
        const HWND titlebar = GetDlgItem(form.Hwnd(), 100);
        ExpectPlace(PlaceInParent(titlebar), Scaled(Place{0, 0, ScaledForm::kSize.width, 19}, dpi),
                    "the title bar" + at);
        for (const auto& [control, place] : form.designed)
            ExpectPlace(PlaceInParent(control->Hwnd()), Scaled(place, dpi),
                        "control " + std::to_string(control->Id()) + at);
        const HFONT font = fonts::Get(fonts::kWindow, dpi);
        for (const WindowBase* control : {static_cast<WindowBase*>(&form.path), static_cast<WindowBase*>(&form.box)})
            Expect(reinterpret_cast<HFONT>(SendMessageA(control->Hwnd(), WM_GETFONT, 0, 0)) == font,
                   "control " + std::to_string(control->Id()) + " has the window font made for" + at);
    }
    // Back at the DPI it was made at, every control is where the table puts it.
    for (const auto& [control, place] : form.designed)
        ExpectPlace(PlaceInParent(control->Hwnd()), Scaled(place, system),
                    "control " + std::to_string(control->Id()) + " again");
}

// ---- pictures -------------------------------------------------------------------------------------

// The size a picture of `size` pixels at 96 DPI is drawn at.
int DrawnSize(int size, int dpi) {
    return static_cast<int>(size * tarvik::DrawingScale(dpi) + 0.5);
}

void PicturesAreMadeOnceForEachDpiAndOnlyBorrowed() {
    // No resource: the drawing gives the bitmap at every DPI, 96 too.
    const tarvik::Picture run = {nullptr, tarvik::DrawRunGlyph};
    for (const int dpi : {96, 144, 240}) {
        const std::string at = " at " + std::to_string(dpi) + " DPI";
        const HBITMAP bitmap = tarvik::PictureBitmap(run, dpi);
        Expect(bitmap != nullptr, "a bitmap is made" + at);
        Expect(tarvik::PictureBitmap(run, dpi) == bitmap, "asked again, it is the same bitmap" + at);
        DIBSECTION section = {};
        ExpectEqual(GetObjectA(bitmap, sizeof(section), &section), sizeof(section), "a DIB section's description" + at);
        ExpectEqual(section.dsBm.bmWidth, DrawnSize(32, dpi), "its width" + at);
        ExpectEqual(section.dsBm.bmHeight, DrawnSize(32, dpi), "its height" + at);
        ExpectEqual(section.dsBm.bmBitsPixel, 24, "its bits a pixel" + at);
        // Drawn transparently, keyed on the colour of its bottom-left pixel.
        const HDC memory = CreateCompatibleDC(nullptr);
        const HGDIOBJ before = SelectObject(memory, bitmap);
        const COLORREF corner = GetPixel(memory, 0, section.dsBm.bmHeight - 1);
        const COLORREF middle = GetPixel(memory, section.dsBm.bmWidth / 2, section.dsBm.bmHeight / 2);
        SelectObject(memory, before);
        DeleteDC(memory);
        ExpectEqual(corner, RGB(255, 0, 255), "its bottom-left pixel, the key colour" + at);
        Expect(middle != corner, "its middle is drawn" + at);
    }
    // A button borrows its glyph, and asks for the new DPI's when its form is told of one: the form gone, both
    // bitmaps are still there for the next button to show.
    {
        ScaledForm form;
        Expect(form.Create(), "the form is made");
        form.button.SetGlyph(run);
        const RECT suggested = {300, 150, 300 + Scaled(ScaledForm::kSize.width, 144),
                                150 + Scaled(ScaledForm::kSize.height, 144)};
        SendMessageA(form.Hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    }
    for (const int dpi : {SystemDpi(), 144})
        ExpectEqual(GetObjectType(tarvik::PictureBitmap(run, dpi)), OBJ_BITMAP,
                    "the bitmap at " + std::to_string(dpi) + " DPI after its button has gone");
}

void TheHandIsMadeForEachDpiWithItsHotSpot() {
    const tarvik::CursorPicture hand = {nullptr, tarvik::DrawHandCursor};
    for (const int dpi : {96, 144, 240}) {
        const std::string at = " at " + std::to_string(dpi) + " DPI";
        const HCURSOR cursor = tarvik::PictureCursor(hand, dpi);
        Expect(cursor != nullptr, "a cursor is made" + at);
        Expect(tarvik::PictureCursor(hand, dpi) == cursor, "asked again, it is the same cursor" + at);
        ICONINFO info = {};
        Expect(GetIconInfo(cursor, &info) != 0, "the cursor's description" + at);
        BITMAP colour = {};
        const bool hasColour = info.hbmColor && GetObjectA(info.hbmColor, sizeof(colour), &colour);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        Expect(!info.fIcon, "a cursor, not an icon" + at);
        // The top of the fingertip, where the 96-DPI hot spot's pixel begins.
        ExpectEqual(info.xHotspot, DrawnSize(13, dpi), "the hot spot's x" + at);
        ExpectEqual(info.yHotspot, DrawnSize(8, dpi), "the hot spot's y" + at);
        Expect(hasColour, "a colour bitmap" + at);
        ExpectEqual(colour.bmWidth, DrawnSize(32, dpi), "its width" + at);
        ExpectEqual(colour.bmHeight, DrawnSize(32, dpi), "its height" + at);
        ExpectEqual(colour.bmBitsPixel, 32, "its bits a pixel, alpha with them" + at);
    }
}

// ---- the runner -----------------------------------------------------------------------------------

struct Case {
    const char* name;
    void (*run)();
};

const Case kCases[] = {
    {"unhook_under_a_later_subclass", UnhookUnderALaterSubclass},
    {"unhook_on_top_restores_the_class_procedure", UnhookOnTopRestoresTheClassProcedure},
    {"ncdestroy_detaches_the_object_first", NcDestroyDetachesTheObjectFirst},
    {"destroying_the_parent_destroys_the_controls", DestroyingTheParentDestroysTheControls},
    {"a_forms_object_goes_with_its_window", AFormsObjectGoesWithItsWindow},
    {"notifications_go_back_to_the_control", NotificationsGoBackToTheControl},
    {"check_box_clicks_once_per_click", CheckBoxClicksOncePerClick},
    {"activation_focuses_where_form_activate_says", ActivationFocusesWhereFormActivateSays},
    {"tab_passes_over_what_cannot_take_the_focus", TabPassesOverWhatCannotTakeTheFocus},
    {"alt_and_a_letter_clicks_the_marked_button", AltAndALetterClicksTheMarkedButton},
    {"keys_run_their_commands", KeysRunTheirCommands},
    {"status_line_answers_its_text_in_both_character_sets", StatusLineAnswersItsTextInBothCharacterSets},
    {"centre_window_moves_it_into_the_middle", CentreWindowMovesItIntoTheMiddle},
    {"only_the_active_form_is_asked", OnlyTheActiveFormIsAsked},
    {"an_answered_message_goes_no_further", AnAnsweredMessageGoesNoFurther},
    {"a_nested_loop_asks_the_form_active_then", ANestedLoopAsksTheFormActiveThen},
    {"a_form_gone_is_never_asked", AFormGoneIsNeverAsked},
    {"a_control_not_made_leaves_no_window", AControlNotMadeLeavesNoWindow},
    {"a_new_dpi_lays_the_form_out_again", ANewDpiLaysTheFormOutAgain},
    {"pictures_are_made_once_for_each_dpi_and_only_borrowed", PicturesAreMadeOnceForEachDpiAndOnlyBorrowed},
    {"the_hand_is_made_for_each_dpi_with_its_hot_spot", TheHandIsMadeForEachDpiWithItsHotSpot},
};

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string Timing(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency) {
    char text[32];
    std::snprintf(text, sizeof(text), "(%.2f ms)", Milliseconds(from, to, frequency));
    return text;
}

// Starts the window system and the fonts in this process before any case is timed.
void StartWindowSystem(const LARGE_INTEGER& frequency) {
    LARGE_INTEGER started = {};
    LARGE_INTEGER ended = {};
    QueryPerformanceCounter(&started);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ before = SelectObject(screen, tarvik::fonts::Window(tarvik::SystemDpi()));
    SIZE size = {};
    GetTextExtentPoint32A(screen, "Aa", 2, &size);
    SelectObject(screen, before);
    ReleaseDC(nullptr, screen);
    QueryPerformanceCounter(&ended);
    tarvik_test::PrintLine("setup", Timing(started, ended, frequency));
}

// Runs one case and prints its line; false when it failed.
bool RunCase(const Case& c, const LARGE_INTEGER& frequency) {
    std::string failure;
    LARGE_INTEGER started = {};
    LARGE_INTEGER ended = {};
    QueryPerformanceCounter(&started);
    try {
        c.run();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Pump();  // what the case's windows left behind goes before the next case begins
    QueryPerformanceCounter(&ended);
    const std::string line = c.name + (" " + Timing(started, ended, frequency));
    if (failure.empty()) {
        tarvik_test::PrintLine("ok", line);
        return true;
    }
    tarvik_test::PrintLine("failed", line + ": " + failure);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    tarvik::Application::Instance().SetTitle("window_layer_tests");  // the caption of an error box a case brings up
    std::vector<const Case*> chosen;
    for (int i = 1; i < argc; ++i) {
        const auto found = std::find_if(std::begin(kCases), std::end(kCases),
                                        [&](const Case& c) { return std::string(c.name) == argv[i]; });
        if (found == std::end(kCases)) {
            tarvik_test::PrintLine("error", std::string("no case named ") + argv[i]);
            return 2;
        }
        chosen.push_back(found);
    }
    if (chosen.empty())
        for (const Case& c : kCases)
            chosen.push_back(&c);
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    StartWindowSystem(frequency);
    bool allPassed = true;
    for (const Case* c : chosen)
        allPassed = RunCase(*c, frequency) && allPassed;
    return allPassed ? 0 : 1;
}
