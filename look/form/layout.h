#pragma once
// A window's controls as one table, the way a dialog template lists them: each control once, with the
// window it sits in, its id, its place and its text, and beside them what it shows (a picture), the
// hint over it and the name screen readers give it. The rows are made in their order, which is also
// the controls' order among their siblings; what a window does with its controls (handlers, styles,
// colours) follows the table in code.

#include <cstdint>
#include <span>
#include <vector>

#include "look/controls/flat_button.h"
#include "look/controls/flat_check_box.h"
#include "look/controls/flat_edit.h"
#include "look/controls/flat_group_box.h"
#include "look/controls/flat_image.h"
#include "look/controls/flat_label.h"
#include "look/controls/flat_panel.h"
#include "look/controls/status_line.h"
#include "texts/texts.h"

namespace tarvik {

// What a row makes.
enum class ControlKind : uint8_t { kButton, kCheckBox, kEdit, kGroupBox, kImage, kLabel, kPanel, kStatusLine };

// A row names its control, and the window that control sits in, by their places in a list of windows
// the form passes beside the table (the form itself, its title bar, its controls), so that the table
// holds no address and can be constant data rather than code that fills it in at each start.
struct LayoutRow {
    ControlKind kind;
    uint8_t control;
    uint8_t parent;  // the form, or a title bar, panel or group box made by an earlier row
    int id;
    Place place;
    // The texts are read in the current language when the controls are made.
    TextRef text = "";
    Picture picture = {};  // a button's glyph, an image's picture
    TextRef hint = "";     // over a button or a label; over a status line while it has details
    TextRef name = "";     // a button's name for screen readers where its face shows a picture or a symbol
    GlyphPlace glyphPlace = GlyphPlace::Above;
};

// A control as the table placed it: its place as designed at 96 DPI, kept to place it again at another.
struct PlacedControl {
    WindowBase* control;
    Place place;
};

// Makes the controls of `rows` in order, each the window of `windows` its row names, which must be of
// the row's kind; their places scaled to `dpi`, their hints shown by `hint`, and adds each to `placed`.
// False as soon as one could not be made, with GetLastError telling why.
bool CreateLayout(std::span<const LayoutRow> rows,
                  std::span<WindowBase* const> windows,
                  FlatHint& hint,
                  int dpi,
                  std::vector<PlacedControl>& placed);

}  // namespace tarvik
