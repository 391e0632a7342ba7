#include "about/attributes_about.h"

#include <shellapi.h>

#include <stdexcept>
#include <utility>

#include "about/about_control_ids.h"
#include "about/about_resource_ids.h"
#include "about/about_texts.h"
#include "look/application.h"
#include "look/centring.h"
#include "look/click_sound.h"
#include "look/colours.h"
#include "look/error_box.h"
#include "look/flat_button.h"
#include "look/flat_hint.h"
#include "look/flat_image.h"
#include "look/flat_label.h"
#include "look/flat_panel.h"
#include "look/fonts.h"
#include "winapi/scoped_com.h"

namespace tarvik {

namespace {

constexpr char kClassName[] = "TfrmAttributesAbout";
constexpr char kCaption[] = "About";
constexpr int kWidth = 350;
constexpr int kHeight = 345;
// Label7 grows to the left from here, whatever the size of the memory.
constexpr int kMemoryRight = 335;

// The fonts live for the whole run, like the shared ones: every opening uses the same. Should one not
// be made, the label falls back to the window font.
HFONT NameFont() {
    static const HFONT font = fonts::Create("Times New Roman", -21, true);
    return font;
}

HFONT TitleFont() {
    static const HFONT font = fonts::Create("Verdana", -35, true);
    return font;
}

HFONT CrossFont() {
    // "r" in Marlett is the close cross.
    static const HFONT font = fonts::Create("Marlett", -13, true, SYMBOL_CHARSET);
    return font;
}

// Runs `action` when the scope is left, by return or by exception.
template <typename F>
class AtExit {
  public:
    explicit AtExit(F action) : action_(std::move(action)) {}
    ~AtExit() { action_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

  private:
    F action_;
};

// The one About window being shown; the keyboard hook has no other way to find it.
TfrmAttributesAbout* keyTarget = nullptr;

// The click sound, as a part of the window like the others.
class ClickSound {
  public:
    void Play() const { PlayClickSound(); }
};

}  // namespace

// The window's components, in its order.
struct TfrmAttributesAbout::Parts {
    FlatHint FlatHint1;
    ClickSound FlatSound1;
    FlatImage Image1;
    FlatButton BtnClose;
    FlatButton BtnSysClose;
    FlatLabel Label1;
    FlatLabel Label2;
    FlatLabel Label3;
    FlatLabel Label4;
    FlatLabel Label5;
    FlatLabel Label6;
    FlatLabel Label7;
    FlatPanel Panel2;
    FlatLabel Label8;
    FlatPanel Panel1;
};

TfrmAttributesAbout::TfrmAttributesAbout() : parts_(std::make_unique<Parts>()) {}

TfrmAttributesAbout::~TfrmAttributesAbout() {
    if (keyboardHook_)
        UnhookWindowsHookEx(keyboardHook_);
    if (keyTarget == this)
        keyTarget = nullptr;
    // The window goes while its controls' objects still exist, so each control is let go of in order.
    // The base class finds the handle cleared and has nothing left to do.
    if (hwnd_)
        DestroyWindow(hwnd_);
    parts_.reset();
}

bool TfrmAttributesAbout::Create(HWND owner) {
    owner_ = owner;
    if (!CreateForm(
            {kClassName, WS_EX_CONTROLPARENT, WS_POPUP | WS_CLIPCHILDREN, kCaption, 0, 0, kWidth, kHeight, owner},
            kIdAboutTitlebar))
        return false;
    // After FormCreate, which puts our own hand into the application's cursor slot.
    parts_->Label5.SetOnClick([this] { Label5Click(); }, Application::Instance().HandCursor());
    return true;
}

void TfrmAttributesAbout::CreateControls() {
    Parts& p = *parts_;
    bool made = Titlebar().Hwnd() != nullptr;

    // Inside the title bar, so a press on it is the button's and never starts a drag of the window.
    made = made && p.BtnSysClose.Create(Titlebar().Hwnd(), kIdAboutBtnSysClose, "r", 332, 1, 17, 17);
    FlatButtonColours cross;
    cross.face = colours::kBlack;
    cross.faceFocused = colours::kBlack;
    cross.faceDown = colours::kBlack;
    cross.border = colours::kBlack;
    cross.shadow = colours::kCaptionInactive;
    cross.text = colours::kWhite;
    p.BtnSysClose.SetColours(cross);
    if (CrossFont())
        p.BtnSysClose.SetFont(CrossFont());
    p.BtnSysClose.SetHint(&p.FlatHint1, "Close");
    p.BtnSysClose.SetOnClick([this] { BtnCloseClick(); });
    // Screen readers would read the symbol font's letter "r".
    p.BtnSysClose.SetAccessibleName("Close");

    made = made && p.Image1.Create(hwnd_, kIdAboutImage1, IDB_LOGO, 8, 32, 48, 48);

    made = made && p.BtnClose.Create(hwnd_, kIdAboutBtnClose, "OK", 272, 192, 65, 25);
    p.BtnClose.SetHint(&p.FlatHint1, "Close");
    p.BtnClose.SetOnClick([this] { BtnCloseClick(); });

    made = made && p.Label1.Create(hwnd_, kIdAboutLabel1, "Tarvik", 64, 32, 42, 24);
    p.Label1.SetStyle(FlatLabelStyle{NameFont(), CLR_INVALID, DT_SINGLELINE | DT_NOPREFIX});
    made = made && p.Label2.Create(hwnd_, kIdAboutLabel2, "Attributes", 64, 48, 197, 42);
    p.Label2.SetStyle(FlatLabelStyle{TitleFont(), colours::kBlack, DT_SINGLELINE | DT_NOPREFIX});
    // The two overlap: "Tarvik" sits in the empty top rows of "Attributes". Each label fills its whole
    // rectangle, so the upper one must clip the lower one instead of being painted over by it.
    for (HWND label : {p.Label1.Hwnd(), p.Label2.Hwnd()})
        SetWindowLongPtrA(label, GWL_STYLE, GetWindowLongPtrA(label, GWL_STYLE) | WS_CLIPSIBLINGS);
    SetWindowPos(p.Label1.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    made = made && p.Label3.Create(hwnd_, kIdAboutLabel3, about::kVersionLine, 64, 96, 53, 13);
    made = made && p.Label4.Create(hwnd_, kIdAboutLabel4, about::kLegalCopyright, 64, 112, 133, 13);
    made = made && p.Label5.Create(hwnd_, kIdAboutLabel5, about::ContactText(), 64, 128, 222, 13);
    p.Label5.SetHint(&p.FlatHint1, about::ContactHint());
    made = made && p.Label6.Create(hwnd_, kIdAboutLabel6, "Memory available to Windows:", 64, 168, 144, 13);
    if (made) {
        p.Label1.FitToText();
        p.Label2.FitToText();
        for (FlatLabel* label : {&p.Label3, &p.Label4, &p.Label5, &p.Label6})
            label->FitToText();
    }
    made = made && p.Label7.Create(hwnd_, kIdAboutLabel7, "0 KB", 312, 168, 23, 13);
    p.Label7.SetStyle(FlatLabelStyle{nullptr, CLR_INVALID, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX});

    made = made && p.Panel2.Create(hwnd_, kIdAboutPanel2, 64, 224, 273, 113);
    p.Panel2.SetColours(FlatPanelColours{true, colours::kWindow, colours::kEdge, colours::kWhite});
    made = made && p.Label8.Create(p.Panel2.Hwnd(), kIdAboutLabel8, about::Description(), 8, 8, 243, 91);
    p.Label8.SetStyle(FlatLabelStyle{nullptr, CLR_INVALID, DT_WORDBREAK | DT_NOPREFIX});

    // The rule: a grey row over a white one.
    made = made && p.Panel1.Create(hwnd_, kIdAboutPanel1, 64, 152, 275, 2);
    p.Panel1.SetColours(FlatPanelColours{false, colours::kGray, colours::kGray, colours::kWhite});

    if (!made)
        throw std::runtime_error("The About window could not make its controls");
}

void TfrmAttributesAbout::ShowModal(HWND owner) {
    if (hwnd_ || !Create(owner))
        throw std::runtime_error("The About window could not be created");
    // On the owner's monitor; a window larger than it keeps its top-left corner on it.
    CentreWindow(hwnd_, MonitorArea(owner_ ? owner_ : hwnd_), true);
    closed_ = false;

    TfrmAttributesAbout* const previousTarget = keyTarget;
    keyTarget = this;
    // Without the hook only the Esc key is lost; the window works all the same.
    keyboardHook_ = SetWindowsHookExA(WH_KEYBOARD, &TfrmAttributesAbout::KeyboardHook, nullptr, GetCurrentThreadId());

    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    AtExit restore([&] {
        if (keyboardHook_) {
            UnhookWindowsHookEx(keyboardHook_);
            keyboardHook_ = nullptr;
        }
        keyTarget = previousTarget;
        parts_->FlatHint1.Hide();
        // The owner is enabled before this window hides, so that it is the one activated next; its
        // activation puts the focus back into its path field.
        if (ownerWasEnabled)
            EnableWindow(owner, TRUE);
        if (hwnd_)
            ShowWindow(hwnd_, SW_HIDE);
        if (owner && IsWindow(owner)) {
            SetForegroundWindow(owner);
            SetActiveWindow(owner);
        }
    });

    ShowActive();
    Application::Instance().RunUntil(closed_);
}

void TfrmAttributesAbout::FormCreate() {
    const HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), IDC_CURSOR_1);
    // It stays installed after this window has gone. Null, should the resource be missing, gives the
    // system's hand.
    Application::Instance().SetHandCursor(hand);
    parts_->Panel2.SetColours(FlatPanelColours{false, colours::kWindow, colours::kEdge, colours::kWhite});
    SetColour(colours::kWindow);
    ShowMemoryStatus();
}

void TfrmAttributesAbout::ShowMemoryStatus() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        throw std::runtime_error("The size of the memory could not be read");
    parts_->Label7.SetText(about::MemoryText(status.ullTotalPhys));
    parts_->Label7.FitToText(kMemoryRight);
}

void TfrmAttributesAbout::FormActivate() {
    parts_->BtnSysClose.SetFontColour(colours::kWhite);
}

void TfrmAttributesAbout::FormDeactivate() {
    parts_->BtnSysClose.SetFontColour(colours::kCaptionInactive);
}

void TfrmAttributesAbout::Label5Click() {
    Window* mainWindow = Application::Instance().MainWindow();
    const HWND parent = mainWindow && mainWindow->Hwnd() ? mainWindow->Hwnd() : owner_;
    const std::string url = about::MailToUrl(about::kContactAddress);
    // The shell may hand the address on through COM.
    const ScopedCom com;
    // The result is not looked at: without a mail program nothing happens and this window stays.
    ShellExecuteA(parent, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TfrmAttributesAbout::BtnCloseClick() {
    parts_->FlatSound1.Play();
    Close();
}

void TfrmAttributesAbout::FormKeyDown(WPARAM key) {
    if (key != VK_ESCAPE)
        return;
    parts_->FlatSound1.Play();
    Close();
}

LRESULT CALLBACK TfrmAttributesAbout::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    // Bit 31 of lParam is set for a key going up. The key goes on to the focused control either way.
    const bool keyDown = (static_cast<DWORD>(lParam) & 0x80000000u) == 0;
    TfrmAttributesAbout* self = keyTarget;
    // Only while this window is the active one: a message box over it keeps its own keys.
    if (code == HC_ACTION && keyDown && self && self->hwnd_ && GetActiveWindow() == self->hwnd_)
        GuardedCall([&] { self->FormKeyDown(wParam); });
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT TfrmAttributesAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Alt+F4 and the like end the modal run; the object's owner destroys the window.
            Close();
            return 0;
        case WM_DESTROY:
            // Destroyed from outside while shown: the modal run must not wait for it.
            Close();
            break;
        default:
            break;
    }
    return FlatForm::HandleMessage(message, wParam, lParam);
}

}  // namespace tarvik
