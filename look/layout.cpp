#include "look/layout.h"

#include "look/window_dpi.h"

namespace tarvik {

namespace {

// Edits, panels, group boxes and check boxes: no picture, hint or name.
template <typename C>
bool Make(C& control, const ChildArgs& args, const LayoutRow&, FlatHint&) {
    return control.Create(args);
}

bool Make(FlatButton& button, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    // The window comes first; the picture, hint and name are applied to a button that exists.
    if (!button.Create(args))
        return false;
    if (row.picture)
        button.SetGlyph(row.picture, row.glyphPlace);
    // Hint and name are read through their pointers, so a row without one leaves the default empty
    // string, not null.
    if (*row.hint)
        button.SetHint(&hint, row.hint);
    if (*row.name)
        button.SetAccessibleName(row.name);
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
    if (*row.hint)
        control.SetHint(&hint, row.hint);
    return true;
}

// This and the next overload let the switch call Make for every kind. MakeWithHint cannot be
// called Make itself, as its signature would clash with the template above.
bool Make(FlatLabel& label, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    return MakeWithHint(label, args, row, hint);
}

bool Make(StatusLine& line, const ChildArgs& args, const LayoutRow& row, FlatHint& hint) {
    return MakeWithHint(line, args, row, hint);
}

}  // namespace

bool CreateLayout(std::span<const LayoutRow> rows, FlatHint& hint, int dpi, std::vector<PlacedControl>& placed) {
    for (const LayoutRow& row : rows) {
        const ChildArgs args = {
            .parent = row.parent->Hwnd(), .id = row.id, .place = Scaled(row.place, dpi), .text = row.text};
        if (!std::visit([&](auto* control) { return Make(*control, args, row, hint); }, row.control))
            return false;
        placed.push_back({std::visit([](auto* control) -> WindowBase* { return control; }, row.control), row.place});
    }
    return true;
}

}  // namespace tarvik
