// The main window's status line, with the details of its text, and the Undo button beside it, which
// shows while there is something to undo or an undo runs.

#include "app/attributes_main.h"
#include "app/main_window_places.h"
#include "look/form/grow_to_text.h"
#include "look/window/fonts.h"
#include "look/window/window_dpi.h"

namespace tarvik {

// The Undo button as the undo command sees it: it reads "Cancel" while its undo runs, and shows
// then even though nothing is on offer. Whether it shows follows the engine, not the caption.
class TfrmAttributesMain::UndoButton : public CommandButton {
  public:
    UndoButton(FlatButton& button, TfrmAttributesMain& form) : button_(button), form_(form) {}
    int Tag() const override { return button_.Tag(); }
    std::string Caption() const override { return button_.Text(); }
    void SetCaption(const std::string& caption) override {
        button_.SetText(caption);
        form_.UpdateUndoButton();
    }

  private:
    FlatButton& button_;
    TfrmAttributesMain& form_;
};

void TfrmAttributesMain::BtnUndoClick() {
    // Its accelerator reaches it hidden too; with nothing on offer and no undo running there is
    // nothing to do.
    if (!IsWindowEnabled(BtnUndo.Hwnd()))
        return;
    UndoButton button(BtnUndo, *this);
    engine_.BtnUndoClick(button);
}

void TfrmAttributesMain::UpdateUndoButton() {
    // An undo runs while a command nested in its pump has cleared the cancel asked of it: the button
    // must still show, and cancel it.
    const bool running = engine_.UndoRunning();
    const bool shown = running || undoOffer_.has_value();
    std::string hint;
    if (running)
        hint = tarvik::Text(TextId::kUndoHintRunning);
    else if (undoOffer_ && undoOffer_->time.empty())
        hint = tarvik::Text(TextId::kUndoHintNewer);
    else if (undoOffer_)
        hint = FormatText(undoOffer_->justThisOne ? TextId::kUndoHintJust : TextId::kUndoHintRun,
                          {{"path", undoOffer_->path}, {"time", undoOffer_->time}});
    BtnUndo.SetHint(&FlatHint1, hint);
    // Its own visible style: before the window's first show IsWindowVisible says no for every child.
    if (shown == ((GetWindowLongPtrA(BtnUndo.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0))
        return;
    if (!shown && GetFocus() == BtnUndo.Hwnd())
        edFolder.Focus();
    EnableWindow(BtnUndo.Hwnd(), shown);
    ShowWindow(BtnUndo.Hwnd(), shown ? SW_SHOWNA : SW_HIDE);
    PlaceStatusLine();
}

void TfrmAttributesMain::PlaceStatusLine() {
    const bool undoShown = (GetWindowLongPtrA(BtnUndo.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    Place line = kStatusPlace;
    if (undoShown)
        line.width = kUndoPlace.x - kStatusPlace.x;
    const Place place = Scaled(line, Dpi());
    SetWindowPos(StatusBar1.Hwnd(), nullptr, 0, 0, place.width, place.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmAttributesMain::FormDpiChanged() {
    // The layout placed the line at its whole width, and every control at its designed width.
    PlaceStatusLine();
    GrowCaptions();
}

void TfrmAttributesMain::GrowCaptions() {
    // A translation wider than the design's place: the path label may reach the path field's right
    // edge, a check box its group's inner edge. The English texts fit, and leave every place as it is.
    RECT field;
    GetWindowRect(edFolder.Hwnd(), &field);
    MapWindowPoints(HWND_DESKTOP, GetParent(edFolder.Hwnd()), reinterpret_cast<POINT*>(&field), 2);
    GrowToText(Label1, fonts::WindowBold(Dpi()), 0, field.right);
    for (FlatCheckBox* box : boxes_) {
        RECT group;
        GetClientRect(GetParent(box->Hwnd()), &group);
        GrowToText(*box, fonts::Window(Dpi()), Scale(kCheckBoxBox) + Scale(kCheckBoxGap), group.right - Scale(1));
    }
}

void TfrmAttributesMain::ShowStatus(const std::string& text) {
    // A new text takes the details and with them the line's tab stop: a focus left there goes on to
    // the path field, where Tab starts.
    const bool lineFocused = StatusBar1.Focused();
    StatusBar1.SetText(text);
    if (lineFocused)
        edFolder.Focus();
}

void TfrmAttributesMain::AnnounceStatus() {
    StatusBar1.Announce();
}

void TfrmAttributesMain::ShowStatusDetails(const std::string& details, DetailsKind kind) {
    const bool ofUndo = kind == DetailsKind::kUndo;
    detailsCaption_ = tarvik::Text(ofUndo ? TextId::kMessageUndoCaption : TextId::kMessageNotChangedCaption);
    detailsIcon_ = ofUndo ? MB_ICONINFORMATION : MB_ICONWARNING;
    StatusBar1.SetHint(&FlatHint1, tarvik::Text(ofUndo ? TextId::kStatusUndoHint : TextId::kStatusNotChangedHint));
    StatusBar1.SetDetails(details);
}

void TfrmAttributesMain::OfferUndo(const std::optional<UndoOffer>& offer) {
    undoOffer_ = offer;
    UpdateUndoButton();
}

}  // namespace tarvik
