#pragma once
// The main window: path field, the eight attribute boxes, Run / Cancel, "just this one", browse,
// About and Exit, and the status line the walk writes to.

#include <memory>
#include <string>
#include <vector>

#include "app/browse_folder_dialog.h"
#include "app/registry_win.h"
#include "app/stored_settings.h"
#include "engine/attribute_engine.h"
#include "engine/base/file_system_win.h"
#include "engine/journal/store_win.h"
#include "look/controls/flat_button.h"
#include "look/controls/flat_check_box.h"
#include "look/controls/flat_edit.h"
#include "look/controls/flat_group_box.h"
#include "look/controls/flat_hint.h"
#include "look/controls/flat_label.h"
#include "look/controls/flat_panel.h"
#include "look/controls/status_line.h"
#include "look/form/flat_form.h"
#include "look/form/keyboard.h"

namespace tarvik {

class TfrmAttributesMain : public FlatForm, private CommandWindow, private SettingsWindow {
  public:
    TfrmAttributesMain();
    ~TfrmAttributesMain() override;

    // Builds the window and its controls, then runs FormCreate. The window is not yet visible.
    bool Create();
    // The first show: stored settings, FormShow, centring, showing and activation.
    void ShowFirst();
    // The end of the program: the stored settings are saved unless a close already did, then the
    // window goes.
    void Destroy();

    // Handlers.
    void FormCreate() override;
    void FormShow();
    void FormActivate() override;
    void BtnCloseClick();
    void BtnAboutClick();
    void BtnBrowseFolderClick();
    void BtnRunClick(FlatButton& sender);
    void BtnUndoClick();
    void faArchiveDClick();

  protected:
    // The form's keyboard: Tab, Shift+Tab, the accelerator keys, F1, F4 and Alt+Down.
    bool PreTranslateMessage(MSG& msg) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    class RunButton;
    class UndoButton;

    bool CreateControls() override;
    void CloseQuery();
    // Shows the Undo button while there is something to undo or an undo runs, with the status line
    // making room for it, and says in its hint what it would take back.
    void UpdateUndoButton();
    // The status line at its whole width, or narrowed while the Undo button shows.
    void PlaceStatusLine();
    void GrowCaptions();
    void FormDpiChanged() override;

    // CommandWindow
    std::string PathText() override;
    AttributeBoxes CheckStates() override;
    void SetBusyCursor() override;
    void ShowInformation(const std::string& text, const std::string& caption) override;
    void FocusPathField() override;
    void PlayClickSound() override;
    void ShowStatus(const std::string& text) override;
    void RepaintNow() override;
    void Pump() override;
    void SetIdleCursor() override;
    void SetRunCaption(const std::string& caption) override;
    void ShowStatusDetails(const std::string& details, DetailsKind kind) override;
    void OfferUndo(const std::optional<UndoOffer>& offer) override;
    void AnnounceStatus() override;

    // SettingsWindow
    std::string Selection() const override;
    void SetSelection(const std::string& text) override;
    bool IsChecked(ControlId box) const override;
    void SetChecked(ControlId box, bool checked) override;
    bool IsAsItIs(ControlId box) const override;
    void SetAsItIs(ControlId box, bool asItIs) override;
    FlatCheckBox* Box(ControlId id) const;

    // Components, in the window's order.
    BrowseFolderDialog BrowseFolderDlg;
    FlatHint FlatHint1;
    WinRegistry registry_;
    std::unique_ptr<StoredSettings> rxRegistry;
    FlatGroupBox GroupBox2;
    FlatGroupBox GroupBox1;
    FlatCheckBox faArchiveF, faReadOnlyF, faHiddenF, faSysFileF;
    FlatCheckBox faArchiveD, faReadOnlyD, faHiddenD, faSysFileD;
    FlatPanel Panel1;
    FlatButton BtnClose;
    FlatButton BtnAbout;
    FlatLabel Label1;
    FlatEdit edFolder;
    FlatButton BtnBrowseFolder;
    FlatButton BtnRun;
    FlatButton BtnRun2;
    FlatButton BtnJust;
    StatusLine StatusBar1;
    FlatButton BtnUndo;

    Win32FileSystem fileSystem_;
    Win32JournalStore journals_;
    AttributeEngine engine_;
    FormKeyboard keyboard_;
    std::vector<FlatCheckBox*> boxes_;  // the eight attribute boxes
    std::optional<UndoOffer> undoOffer_;
    std::string detailsCaption_;  // of the box that shows the status line's details, and its icon
    UINT detailsIcon_ = MB_ICONWARNING;
};

}  // namespace tarvik
