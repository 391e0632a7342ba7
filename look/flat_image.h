#pragma once
// A picture: a STATIC (an image for screen readers) that paints a bitmap resource without the colour of
// its bottom-left pixel, on the colour of the window it sits on.

#include "look/control.h"

namespace tarvik {

class FlatImage : public Control {
  public:
    // `picture` names the bitmap resource.
    bool Create(const ChildArgs& args, const char* picture);
    ~FlatImage() override;
    void DpiChanged() override;

  protected:
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    const char* picture_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

}  // namespace tarvik
