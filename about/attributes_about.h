#pragma once
// The About window: logo, name, version, legal line, contact link, physical memory and description.
// A new one is made for every opening, shown modally over the main window and destroyed after.

#include <windows.h>

#include <memory>

#include "look/form/flat_form.h"

namespace tarvik {

class TfrmAttributesAbout : public FlatForm {
  public:
    TfrmAttributesAbout();
    ~TfrmAttributesAbout() override;

    // Creates the window, runs it modally over `owner` (disabled meanwhile) and returns when it
    // has been closed; the caller destroys the object.
    void ShowModal(HWND owner);

    // Handlers.
    void FormCreate() override;
    void FormActivate() override;
    void FormDeactivate() override;
    void Label5Click();
    void BtnCloseClick();
    void FormKeyDown(WPARAM key);
    void ShowMemoryStatus();

  protected:
    // Keys reach FormKeyDown before the focused control.
    bool PreTranslateMessage(MSG& msg) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    struct Parts;

    bool Create(HWND owner);
    bool CreateControls() override;
    void FormDpiChanged() override;
    // Sizes the one-line labels of the upper part to their texts.
    void FitLabels();
    void Close() { closed_ = true; }

    std::unique_ptr<Parts> parts_;
    HWND owner_ = nullptr;
    bool closed_ = false;
};

}  // namespace tarvik
