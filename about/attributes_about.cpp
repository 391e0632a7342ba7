#include "about/attributes_about.h"

#include <shellapi.h>

#include <utility>

#include "about/about_control_ids.h"
#include "about/about_resource_ids.h"
#include "about/about_texts.h"
#include "look/controls/click_sound.h"
#include "look/controls/flat_button.h"
#include "look/controls/flat_hint.h"
#include "look/controls/flat_image.h"
#include "look/controls/flat_label.h"
#include "look/controls/flat_panel.h"
#include "look/form/layout.h"
#include "look/pictures/cache.h"
#include "look/pictures/drawn_pictures.h"
#include "look/window/application.h"
#include "look/window/application_error.h"
#include "look/window/centring.h"
#include "look/window/colours.h"
#include "look/window/fonts.h"
#include "look/window/window_dpi.h"
#include "winapi/scoped_com.h"

namespace tarvik {

namespace {

constexpr char kClassName[] = "TfrmAttributesAbout";
constexpr int kWidth = 350;
constexpr int kHeight = 345;
// Label7 grows to the left from here, whatever the size of the memory.
constexpr int kMemoryRight = 335;
// The description in its panel.
constexpr int kDescriptionPanelWidth = 273;
constexpr int kDescriptionMargin = 8;
constexpr Place kDescriptionPlace = {kDescriptionMargin, kDescriptionMargin, 243, 91};

// The fonts, as designed; made once for each DPI, they live for the whole run like the shared ones.
// Should one not be made, the label falls back to the window font.
constexpr FontDesign kNameFont = {"Times New Roman", -21, true};
constexpr FontDesign kTitleFont = {"Verdana", -35, true};
// "r" in Marlett is the close cross.
constexpr FontDesign kCrossFont = {"Marlett", -13, true, SYMBOL_CHARSET};

// The pointing hand at `dpi` (32 pixels at 96 DPI, the scale's share of them elsewhere), which the picture
// cache keeps for the whole run: it stays installed as the application's hand after this window has gone.
// Null, should it be missing, gives the system's hand.
HCURSOR HandCursor(int dpi) {
    return PictureCursor({IDC_CURSOR_1, DrawHandCursor}, dpi);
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
    // The window goes while its controls' objects still exist, so each control is let go of in order.
    // The base class finds the handle cleared and has nothing left to do.
    if (hwnd_)
        DestroyWindow(hwnd_);
    parts_.reset();
}

bool TfrmAttributesAbout::Create(HWND owner) {
    owner_ = owner;
    if (!CreateForm({.className = kClassName,
                     .exStyle = WS_EX_CONTROLPARENT,
                     .style = WS_POPUP | WS_CLIPCHILDREN,
                     .text = tarvik::Text(TextId::kAboutCaption),
                     .place = {0, 0, kWidth, kHeight},
                     .parent = owner},
                    kIdAboutTitlebar))
        return false;
    // After FormCreate, which puts our own hand into the application's cursor slot.
    parts_->Label5.SetOnClick([this] { Label5Click(); }, Application::Instance().HandCursor());
    return true;
}

bool TfrmAttributesAbout::CreateControls() {
    Parts& p = *parts_;
    const std::string contact = about::ContactText(), contactHint = about::ContactHint();
    const std::string description = about::Description();
    const std::string version = about::VersionLine(), memory = about::MemoryText(0);
    // The windows as the table names them: the form, its title bar, then its controls in the table's order.
    enum : uint8_t {
        kForm,
        kTitle,
        kCross,
        kLogo,
        kOk,
        kName,
        kTitleText,
        kVersion,
        kCopyright,
        kContact,
        kMemoryLabel,
        kMemory,
        kDescriptionPanel,
        kDescription,
        kRule,
    };
    WindowBase* const windows[] = {
        this,      &Titlebar(), &p.BtnSysClose, &p.Image1, &p.BtnClose, &p.Label1, &p.Label2, &p.Label3,
        &p.Label4, &p.Label5,   &p.Label6,      &p.Label7, &p.Panel2,   &p.Label8, &p.Panel1,
    };
    using enum ControlKind;
    // Every control once, made in this order. Places are {x, y, width, height}.
    // clang-format off
    const LayoutRow layout[] = {
        // kind, control, parent, id, place, caption, picture, hint, name for screen readers
        // The cross sits inside the title bar, so a press on it is the button's and never starts a drag
        // of the window. Screen readers would read the symbol font's letter "r": they get a name.
        {kButton, kCross, kTitle, kIdAboutBtnSysClose, {332, 1, 17, 17}, "r", {}, TextId::kAboutCloseHint, TextId::kAboutCloseName},
        {kImage, kLogo, kForm, kIdAboutImage1, {8, 32, 48, 48}, "", {IDB_LOGO, DrawLogo}},
        {kButton, kOk, kForm, kIdAboutBtnClose, {272, 192, 65, 25}, TextId::kAboutOk, {}, TextId::kAboutCloseHint},
        {kLabel, kName, kForm, kIdAboutLabel1, {64, 32, 42, 24}, "Tarvik"},
        {kLabel, kTitleText, kForm, kIdAboutLabel2, {64, 48, 197, 42}, "Attributes"},
        {kLabel, kVersion, kForm, kIdAboutLabel3, {64, 96, 53, 13}, version.c_str()},
        {kLabel, kCopyright, kForm, kIdAboutLabel4, {64, 112, 133, 13}, about::kLegalCopyright},
        {kLabel, kContact, kForm, kIdAboutLabel5, {64, 128, 222, 13}, contact.c_str(), {}, contactHint.c_str()},
        {kLabel, kMemoryLabel, kForm, kIdAboutLabel6, {64, 168, 144, 13}, TextId::kAboutMemoryLabel},
        {kLabel, kMemory, kForm, kIdAboutLabel7, {312, 168, 23, 13}, memory.c_str()},
        {kPanel, kDescriptionPanel, kForm, kIdAboutPanel2, {64, 224, kDescriptionPanelWidth, 113}},
        {kLabel, kDescription, kDescriptionPanel, kIdAboutLabel8, kDescriptionPlace, description.c_str()},
        // The rule: a grey row over a white one.
        {kPanel, kRule, kForm, kIdAboutPanel1, {64, 152, 275, 2}},
    };
    // clang-format on
    if (!CreateLayout(layout, windows, p.FlatHint1))
        return false;

    FlatButtonColours cross;
    cross.face = colours::kBlack;
    cross.faceFocused = colours::kBlack;
    cross.faceDown = colours::kBlack;
    cross.border = colours::kBlack;
    cross.shadow = colours::kCaptionInactive;
    cross.text = colours::kWhite;
    p.BtnSysClose.SetColours(cross);
    p.BtnSysClose.SetFont(kCrossFont);
    p.BtnSysClose.SetOnClick([this] { BtnCloseClick(); });
    p.BtnClose.SetOnClick([this] { BtnCloseClick(); });

    p.Label1.SetStyle(FlatLabelStyle{&kNameFont, CLR_INVALID, DT_SINGLELINE | DT_NOPREFIX});
    p.Label2.SetStyle(FlatLabelStyle{&kTitleFont, colours::kBlack, DT_SINGLELINE | DT_NOPREFIX});
    // The two overlap: "Tarvik" sits in the empty top rows of "Attributes". Each label fills its whole
    // rectangle, so the upper one must clip the lower one instead of being painted over by it.
    for (HWND label : {p.Label1.Hwnd(), p.Label2.Hwnd()})
        SetWindowLongPtrA(label, GWL_STYLE, GetWindowLongPtrA(label, GWL_STYLE) | WS_CLIPSIBLINGS);
    SetWindowPos(p.Label1.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FitLabels();
    p.Label7.SetStyle(FlatLabelStyle{nullptr, CLR_INVALID, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX});

    p.Panel2.SetColours(FlatPanelColours{true, colours::kWindow, colours::kEdge, colours::kWhite});
    p.Label8.SetStyle(FlatLabelStyle{nullptr, CLR_INVALID, DT_WORDBREAK | DT_NOPREFIX});
    p.Panel1.SetColours(FlatPanelColours{false, colours::kGray, colours::kGray, colours::kWhite});
    return true;
}

void TfrmAttributesAbout::FitLabels() {
    Parts& p = *parts_;
    for (FlatLabel* label : {&p.Label1, &p.Label2, &p.Label3, &p.Label4, &p.Label5, &p.Label6})
        label->FitToText();
    // The description's lines fill its 243 pixels to within a few at 96 DPI, in the bitmap font. The
    // TrueType face that stands in for it at other scales is a few per cent wider in places, which
    // would break more lines than the label has room for: there it takes the panel's whole width, its
    // margins kept on both sides.
    if (Dpi() != kDesignDpi) {
        Place wide = kDescriptionPlace;
        wide.width = kDescriptionPanelWidth - 2 * kDescriptionMargin;
        const Place place = Scaled(wide, Dpi());
        SetWindowPos(p.Label8.Hwnd(), nullptr, 0, 0, place.width, place.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TfrmAttributesAbout::FormDpiChanged() {
    // The layout gave the labels their designed sizes; their texts, in fonts of the new size, size them.
    FitLabels();
    parts_->Label7.FitToText(Scale(kMemoryRight));
    Application::Instance().SetHandCursor(HandCursor(Dpi()));
    parts_->Label5.SetCursor(Application::Instance().HandCursor());
}

void TfrmAttributesAbout::ShowModal(HWND owner) {
    if (hwnd_ || !Create(owner))
        throw ApplicationError(tarvik::Text(TextId::kAboutCreateFailed));
    // On the owner's monitor; a window larger than it keeps its top-left corner on it.
    CentreWindow(hwnd_, MonitorArea(owner_ ? owner_ : hwnd_), true);
    closed_ = false;

    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    AtExit restore([&] {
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
    Application::Instance().SetHandCursor(HandCursor(Dpi()));
    parts_->Panel2.SetColours(FlatPanelColours{false, colours::kWindow, colours::kEdge, colours::kWhite});
    SetColour(colours::kWindow);
    ShowMemoryStatus();
}

void TfrmAttributesAbout::ShowMemoryStatus() {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        throw ApplicationError(tarvik::Text(TextId::kAboutMemoryFailed));
    parts_->Label7.SetText(about::MemoryText(status.ullTotalPhys));
    parts_->Label7.FitToText(Scale(kMemoryRight));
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

bool TfrmAttributesAbout::PreTranslateMessage(MSG& msg) {
    // Every key going down, with Alt or without, repeats too, is seen here before the focused control,
    // which gets it all the same. Only while this window is the active one: a message box over it keeps
    // its own keys.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        FormKeyDown(msg.wParam);
    return false;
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
