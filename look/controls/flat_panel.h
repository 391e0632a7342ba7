#pragma once
// A flat panel: a STATIC that holds other controls, filled in one colour with one-pixel edges.

#include "look/window/colours.h"
#include "look/window/control.h"

namespace tarvik {

struct FlatPanelColours {
    bool followParent = true;  // fill in the colour of the window it sits on
    COLORREF fill = colours::kWindow;
    COLORREF topLeft = colours::kEdge;
    COLORREF bottomRight = colours::kEdge;
};

class FlatPanel : public Control {
  public:
    bool Create(const ChildArgs& args);
    void SetColours(const FlatPanelColours& colours);

  protected:
    bool PaintsItself() const override { return true; }
    void Paint(HDC dc) override;

  private:
    FlatPanelColours colours_;
};

}  // namespace tarvik
