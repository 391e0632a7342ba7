#pragma once
// A picture: a STATIC (an image for screen readers) that paints a keyed picture without the colour of its
// bottom-left pixel, on the colour of the window it sits on.

#include "look/pictures/cache.h"
#include "look/window/control.h"

namespace tarvik {

class FlatImage : public Control {
  public:
    bool Create(const ChildArgs& args, const Picture& picture);
    void DpiChanged() override;

  protected:
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    Picture picture_;
    HBITMAP bitmap_ = nullptr;  // the picture cache's: borrowed
};

}  // namespace tarvik
