#pragma once
// The hint balloon: white with a black border, a strip in the hint colour with a black arrow on the
// side toward the cursor, text wrapped at word breaks to at most 200 pixels.

#include <string>

#include "look/window/window.h"

namespace tarvik {

class FlatHint : public Window {
  public:
    // Shows `text` next to the mouse cursor.
    // Shows `text` by the cursor, drawn at `dpi`: the DPI of the control it is shown over.
    void ShowFor(const std::string& text, int dpi);
    void Hide();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    bool EnsureCreated();

    std::string text_;
    bool arrowLeft_ = true;
    int dpi_ = 96;
};

}  // namespace tarvik
