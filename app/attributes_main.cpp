#include "app/attributes_main.h"

#include "about/attributes_about.h"
#include "app/command_line.h"
#include "app/control_ids.h"
#include "app/main_window_places.h"
#include "app/shell_verb.h"
#include "look/controls/click_sound.h"
#include "look/form/accelerator.h"
#include "look/form/layout.h"
#include "look/pictures/drawn_pictures.h"
#include "look/window/application.h"
#include "look/window/centring.h"
#include "look/window/colours.h"
#include "look/window/error_box.h"
#include "look/window/fonts.h"
#include "look/window/message_box.h"
#include "look/window/window_dpi.h"
#include "resources/resource_ids.h"
#include "winapi/program_path.h"

namespace tarvik {

namespace {
constexpr char kClassName[] = "TfrmAttributesMain";
constexpr char kCaption[] = "TarvikAttributes";
constexpr int kHeight = 252;
// "just this one" marks no letter in its caption, which stays as it is; Alt and its own letter reach it.
char JustLetter() {
    return tarvik::Text(TextId::kMainJustLetter)[0];
}
// As in a combo box or Explorer's address bar.
constexpr char kBrowseShortcut[] = "F4";
constexpr char kAboutShortcut[] = "F1";
}  // namespace

// A button as the run command sees it.
class TfrmAttributesMain::RunButton : public CommandButton {
  public:
    explicit RunButton(FlatButton& button) : button_(button) {}
    int Tag() const override { return button_.Tag(); }
    std::string Caption() const override { return button_.Text(); }
    void SetCaption(const std::string& caption) override { button_.SetText(caption); }

  protected:
    FlatButton& button_;
};

TfrmAttributesMain::TfrmAttributesMain() : engine_(fileSystem_, *this, journals_), keyboard_(*this) {}

TfrmAttributesMain::~TfrmAttributesMain() = default;

bool TfrmAttributesMain::Create() {
    return CreateForm({.className = kClassName,
                       .exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT,
                       .style = WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX,
                       .text = kCaption,
                       .place = {0, 0, kMainWindowWidth, kHeight}},
                      kIdTitlebar);
}

namespace {

// The main window's windows as its layout names them: the form, then its controls in the table's order.
enum Window : uint8_t {
    kForm,
    kClose,
    kAbout,
    kRun,
    kRun2,
    kJust,
    kPathPanel,
    kPathLabel,
    kPath,
    kBrowse,
    kDirectoryBox,
    kFileBox,
    kArchiveD,
    kReadOnlyD,
    kHiddenD,
    kSystemD,
    kArchiveF,
    kReadOnlyF,
    kHiddenF,
    kSystemF,
    kStatus,
    kUndo,
};

using enum ControlKind;

// Every control once, made in this order. Places are {x, y, width, height}.
// clang-format off
constexpr LayoutRow kLayout[] = {
    // kind, control, parent, id, place, caption, glyph, hint, name for screen readers, where the glyph goes
    {kButton, kClose, kForm, kIdBtnClose, {207, 21, 41, 41}, "", {IDB_GLYPH_CLOSE, DrawCloseGlyph},
        TextId::kMainCloseHint, TextId::kMainCloseName},
    {kButton, kAbout, kForm, kIdBtnAbout, {4, 21, 41, 41}, "", {IDB_GLYPH_ABOUT, DrawAboutGlyph},
        TextId::kMainAboutHint, TextId::kMainAboutName},
    {kButton, kRun, kForm, kIdBtnRun, {100, 21, 51, 55}, TextId::kMainRunCaption, {IDB_GLYPH_RUN, DrawRunGlyph},
        TextId::kMainRunHint},
    // Never visible: it lies beyond the window's right edge, yet its accelerator works.
    {kButton, kRun2, kForm, kIdBtnRun2, {296, 104, 51, 57}, TextId::kMainRunCaption, {IDB_GLYPH_RUN2, DrawRun2Glyph},
        TextId::kMainRun2Hint},
    {kButton, kJust, kForm, kIdBtnJust, {85, 216, 85, 21}, TextId::kMainJustCaption, {IDB_GLYPH_JUST, DrawJustGlyph},
        TextId::kMainJustHint, "", GlyphPlace::RightOfCaption},
    {kPanel, kPathPanel, kForm, kIdPanel1, {4, 78, 244, 44}},
    {kLabel, kPathLabel, kPathPanel, kIdLabel1, {8, 3, 79, 13}, TextId::kMainPathLabel},
    {kEdit, kPath, kPathPanel, kIdEdFolder, {8, 17, 199, 19}},
    {kButton, kBrowse, kPathPanel, kIdBtnBrowseFolder, {211, 15, 28, 23}, "", {IDB_GLYPH_BROWSE, DrawBrowseGlyph},
        TextId::kMainBrowseHint, TextId::kMainBrowseName},
    {kGroupBox, kDirectoryBox, kForm, kIdGroupBox1, {4, 124, 121, 89}, TextId::kMainDirectoryBox},
    {kGroupBox, kFileBox, kForm, kIdGroupBox2, {128, 124, 121, 89}, TextId::kMainFileBox},
    {kCheckBox, kArchiveD, kDirectoryBox, kIdFaArchiveD, {8, 14, 81, 17}, TextId::kMainArchive},
    {kCheckBox, kReadOnlyD, kDirectoryBox, kIdFaReadOnlyD, {8, 31, 81, 17}, TextId::kMainReadOnly},
    {kCheckBox, kHiddenD, kDirectoryBox, kIdFaHiddenD, {8, 48, 81, 17}, TextId::kMainHidden},
    {kCheckBox, kSystemD, kDirectoryBox, kIdFaSysFileD, {8, 65, 81, 17}, TextId::kMainSystem},
    {kCheckBox, kArchiveF, kFileBox, kIdFaArchiveF, {16, 14, 81, 17}, TextId::kMainArchive},
    {kCheckBox, kReadOnlyF, kFileBox, kIdFaReadOnlyF, {16, 31, 81, 17}, TextId::kMainReadOnly},
    {kCheckBox, kHiddenF, kFileBox, kIdFaHiddenF, {16, 48, 81, 17}, TextId::kMainHidden},
    {kCheckBox, kSystemF, kFileBox, kIdFaSysFileF, {16, 65, 81, 17}, TextId::kMainSystem},
    {kStatusLine, kStatus, kForm, kIdStatusBar1, kStatusPlace, "", {}, TextId::kStatusNotChangedHint},
    // Shown while there is something to undo; its hint says what.
    {kButton, kUndo, kForm, kIdBtnUndo, kUndoPlace, TextId::kMainUndoCaption},
};
// clang-format on

}  // namespace

bool TfrmAttributesMain::CreateControls() {
    WindowBase* const windows[] = {
        this,        &BtnClose,        &BtnAbout,  &BtnRun,     &BtnRun2,    &BtnJust,     &Panel1,    &Label1,
        &edFolder,   &BtnBrowseFolder, &GroupBox1, &GroupBox2,  &faArchiveD, &faReadOnlyD, &faHiddenD, &faSysFileD,
        &faArchiveF, &faReadOnlyF,     &faHiddenF, &faSysFileF, &StatusBar1, &BtnUndo,
    };
    if (!CreateLayout(kLayout, windows, FlatHint1))
        return false;

    // Buttons in this order: the accelerator keys search them so. A letter typed alone into a check box
    // reaches the others, as it always has (r runs), but never Undo, which a stray key must not make.
    keyboard_.SetButtons(
        {{&BtnClose}, {&BtnAbout}, {&BtnRun}, {&BtnRun2}, {&BtnJust, JustLetter(), true}, {&BtnUndo, '\0', true}});
    const auto browse = [this] { BtnBrowseFolder.Click(); };
    keyboard_.SetCommands({{.key = VK_F4, .run = browse},
                           {.key = VK_DOWN, .alt = true, .in = &edFolder, .run = browse},
                           {.key = VK_F1, .run = [this] { BtnAbout.Click(); }}});
    // What screen readers name as each button's shortcut; a caption's marker comes and goes.
    BtnRun.SetKeyboardShortcut([this] { return AltShortcutText({BtnRun.Text()}); });
    BtnJust.SetKeyboardShortcut([] { return AltShortcutText({"", JustLetter()}); });
    BtnUndo.SetKeyboardShortcut([this] { return AltShortcutText({BtnUndo.Text()}); });
    BtnBrowseFolder.SetKeyboardShortcut([] { return std::string(kBrowseShortcut); });
    BtnAbout.SetKeyboardShortcut([] { return std::string(kAboutShortcut); });
    BtnClose.SetOnClick([this] { BtnCloseClick(); });
    BtnAbout.SetOnClick([this] { BtnAboutClick(); });
    BtnRun.SetTag(0);
    BtnRun.SetOnClick([this] { BtnRunClick(BtnRun); });
    BtnRun2.SetTag(0);
    BtnRun2.SetOnClick([this] { BtnRunClick(BtnRun2); });
    // Hidden too, so that screen readers do not read it as a second "Run"; its accelerator still works.
    ShowWindow(BtnRun2.Hwnd(), SW_HIDE);
    BtnJust.SetTag(1);
    BtnJust.SetOnClick([this] { BtnRunClick(BtnJust); });
    BtnBrowseFolder.SetOnClick([this] { BtnBrowseFolderClick(); });
    BtnUndo.SetOnClick([this] { BtnUndoClick(); });
    ShowWindow(BtnUndo.Hwnd(), SW_HIDE);
    EnableWindow(BtnUndo.Hwnd(), FALSE);
    // Alone of the buttons in the Tab order, which steps on tab stops only; a flat button is none.
    SetWindowLongPtrA(BtnUndo.Hwnd(), GWL_STYLE, GetWindowLongPtrA(BtnUndo.Hwnd(), GWL_STYLE) | WS_TABSTOP);
    Label1.SetStyle(FlatLabelStyle{&fonts::kWindowBold, CLR_INVALID, DT_SINGLELINE | DT_NOPREFIX});

    boxes_ = {&faArchiveD, &faReadOnlyD, &faHiddenD, &faSysFileD, &faArchiveF, &faReadOnlyF, &faHiddenF, &faSysFileF};
    std::vector<Control*> tabOrder = {&edFolder};
    for (FlatCheckBox* box : boxes_) {
        box->SetOnChar([this](char c) { return keyboard_.ClickAccelerator(c); });
        tabOrder.push_back(box);
    }
    tabOrder.push_back(&StatusBar1);  // a tab stop only while it has details to show
    tabOrder.push_back(&BtnUndo);     // passed over while hidden
    keyboard_.SetTabOrder(std::move(tabOrder));
    // The design state; set before the click handlers are attached, so it plays nothing.
    SendMessageA(faArchiveF.Hwnd(), BM_SETCHECK, BST_CHECKED, 0);
    for (FlatCheckBox* box : boxes_)
        box->SetOnClick([this] { faArchiveDClick(); });
    GrowCaptions();

    StatusBar1.SetOnDetailsClick([this](const std::string& details) {
        CenteredMessageBox(hwnd_, details, detailsCaption_, MB_OK | detailsIcon_);
    });

    rxRegistry = std::make_unique<StoredSettings>(registry_, MainWindowProperties(*this));
    return true;
}

void TfrmAttributesMain::FormCreate() {
    // The registration comes first: if it fails, the colour below is not set.
    RegisterShellVerbs(registry_, ProgramPathAnsi());
    SetColour(colours::kWindow);
}

void TfrmAttributesMain::ShowFirst() {
    rxRegistry->OnShow([](const std::exception& e) { ShowApplicationError(e.what()); },
                       [this] { GuardedCall([this] { FormShow(); }); });
    // What an earlier start left to undo is on offer from the first paint.
    GuardedCall([this] { engine_.RefreshUndoOffer(); });
    CentreWindow(hwnd_, ScreenArea(), true);
    ShowActive();
}

void TfrmAttributesMain::Destroy() {
    if (!hwnd_)
        return;
    // Saved here, before any control goes, unless a close request has saved already.
    GuardedCall([this] { rxRegistry->OnDestroy(); });
    DestroyWindow(hwnd_);
}

void TfrmAttributesMain::FormShow() {
    edFolder.SetText(CommandLineArgument1(GetCommandLineA()));
}

void TfrmAttributesMain::FormActivate() {
    // Another instance may have written, finished or undone a journal since: the offer follows it.
    engine_.RefreshUndoOffer();
    edFolder.Focus();
}

void TfrmAttributesMain::BtnCloseClick() {
    engine_.StopRequested = true;
    tarvik::PlayClickSound();
    Application::Instance().Terminate();
}

void TfrmAttributesMain::BtnAboutClick() {
    tarvik::PlayClickSound();
    // A new window for every click, destroyed whether its modal run ends normally or by an error.
    auto about = std::make_unique<TfrmAttributesAbout>();
    about->ShowModal(hwnd_);
}

void TfrmAttributesMain::BtnBrowseFolderClick() {
    tarvik::PlayClickSound();
    if (BrowseFolderDlg.Execute(hwnd_))
        edFolder.SetText(BrowseFolderDlg.Selection());
}

void TfrmAttributesMain::BtnRunClick(FlatButton& sender) {
    RunButton button(sender);
    engine_.BtnRunClick(button);
}

void TfrmAttributesMain::faArchiveDClick() {
    tarvik::PlayClickSound();
}

void TfrmAttributesMain::CloseQuery() {
    // We have no objection of our own to closing: the settings are saved and the loop is told to end.
    // The window itself stays until the loop has ended, as a running walk still uses it.
    GuardedCall([this] { rxRegistry->OnCloseQuery(); });
    Application::Instance().Terminate();
}

bool TfrmAttributesMain::PreTranslateMessage(MSG& msg) {
    return keyboard_.PreTranslate(msg);
}

LRESULT TfrmAttributesMain::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            CloseQuery();
            return 0;
        case WM_QUERYENDSESSION:
            GuardedCall([this] { rxRegistry->OnCloseQuery(); });
            return TRUE;
        default:
            break;
    }
    return FlatForm::HandleMessage(message, wParam, lParam);
}

// CommandWindow

std::string TfrmAttributesMain::PathText() {
    return edFolder.Text();
}

void TfrmAttributesMain::SetBusyCursor() {
    Application::Instance().SetCursor(ScreenCursor::HourGlass);
}

void TfrmAttributesMain::SetIdleCursor() {
    Application::Instance().SetCursor(ScreenCursor::Default);
}

void TfrmAttributesMain::ShowInformation(const std::string& text, const std::string& caption) {
    CenteredMessageBox(hwnd_, text, caption, MB_OK | MB_ICONINFORMATION);
}

void TfrmAttributesMain::FocusPathField() {
    edFolder.Focus();
}

void TfrmAttributesMain::PlayClickSound() {
    tarvik::PlayClickSound();
}

void TfrmAttributesMain::RepaintNow() {
    // The status line has drawn its new text already, so during a walk this finds nothing or little
    // left to paint; whatever else is waiting (a part just uncovered) is painted here, every entry.
    UpdateWindow(hwnd_);
}

void TfrmAttributesMain::Pump() {
    Application::Instance().ProcessMessages();
}

void TfrmAttributesMain::SetRunCaption(const std::string& caption) {
    // The engine sets it on the clicked button too, which is mostly this one: one repaint will do.
    if (BtnRun.Text() != caption)
        BtnRun.SetText(caption);
}

}  // namespace tarvik
