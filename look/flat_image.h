#pragma once
// A picture: a STATIC (an image for screen readers) that paints a bitmap resource without the colour of
// its bottom-left pixel, on the colour of the window it sits on.

#include "look/control.h"

namespace tarvik {

class FlatImage : public Control {
  public:
    bool Create(HWND parent, int id, const char* resourceName, int x, int y, int width, int height);
    ~FlatImage() override;

  protected:
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    HBITMAP bitmap_ = nullptr;
};

}  // namespace tarvik
