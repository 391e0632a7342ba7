#pragma once
// A flat group box: a real BS_GROUPBOX (its caption names the group for screen readers) that holds
// its check boxes as children, painted with a one-pixel frame broken by the caption.

#include <string>

#include "look/window/control.h"

namespace tarvik {

class FlatGroupBox : public Control {
  public:
    bool Create(const ChildArgs& args);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;
};

}  // namespace tarvik
