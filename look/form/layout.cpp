#include "look/form/layout.h"

#include "look/window/window_dpi.h"

namespace tarvik {

namespace {

// Edits, panels, group boxes and check boxes: no picture, hint or name.
template <typename C>
bool Make(C& control, const ChildArgs& args, const LayoutRow&, FlatHint&) {
    return control.Create(args);
}

bool Make(FlatButton& button, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    if (!button.Create(args))
        return false;
    if (row.picture)
        button.SetGlyph(row.picture, row.glyphPlace);
    if (*row.hint.Get())
        button.SetHint(&hint, row.hint.Get());
    if (*row.name.Get())
        button.SetAccessibleName(row.name.Get());
    return true;
}

bool Make(FlatImage& image, const ChildArgs& args, const LayoutRow& row, FlatHint&) {
    return image.Create(args, row.picture);
}

// A label and a status line: their text and, where the row has one, a hint.
template <typename C>
bool MakeWithHint(C& control, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    if (!control.Create(args))
        return false;
    if (*row.hint.Get())
        control.SetHint(&hint, row.hint.Get());
    return true;
}

bool Make(FlatLabel& label, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    return MakeWithHint(label, args, row, hint);
}

bool Make(StatusLine& line, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    return MakeWithHint(line, args, row, hint);
}

}  // namespace

bool CreateLayout(std::span<const LayoutRow> rows,
                  std::span<WindowBase* const> windows,
                  FlatHint& hint,
                  int dpi,
                  std::vector<PlacedControl>& placed) {
    for (const LayoutRow& row : rows) {
        WindowBase* window = windows[row.control];
        const ChildArgs args = {.parent = windows[row.parent]->Hwnd(),
                                .id = row.id,
                                .place = Scaled(row.place, dpi),
                                .text = row.text.Get()};
        bool made = false;
        switch (row.kind) {
            case ControlKind::kButton:
                made = Make(*static_cast<FlatButton*>(window), args, row, hint);
                break;
            case ControlKind::kCheckBox:
                made = Make(*static_cast<FlatCheckBox*>(window), args, row, hint);
                break;
            case ControlKind::kEdit:
                made = Make(*static_cast<FlatEdit*>(window), args, row, hint);
                break;
            case ControlKind::kGroupBox:
                made = Make(*static_cast<FlatGroupBox*>(window), args, row, hint);
                break;
            case ControlKind::kImage:
                made = Make(*static_cast<FlatImage*>(window), args, row, hint);
                break;
            case ControlKind::kLabel:
                made = Make(*static_cast<FlatLabel*>(window), args, row, hint);
                break;
            case ControlKind::kPanel:
                made = Make(*static_cast<FlatPanel*>(window), args, row, hint);
                break;
            case ControlKind::kStatusLine:
                made = Make(*static_cast<StatusLine*>(window), args, row, hint);
                break;
        }
        if (!made)
            return false;
        placed.push_back({window, row.place});
    }
    return true;
}

}  // namespace tarvik
