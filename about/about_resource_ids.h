#pragma once
// Names of the resources only the About window shows, beside it like its control ids. They live in the
// program's resource script (resources/TarvikAttributes.rc), where they are spelled as bare identifiers:
// these strings must match them (resources/resource_ids.h says why they are not quoted there).

// The logo as shown at 100 %: a bitmap whose bottom-left pixel gives the transparent colour. At other scales
// the program draws it (look/pictures/drawn_pictures.h).
#define IDB_LOGO "LOGO"

// The pointing hand shown over the contact link; the window puts it into the application's cursor slot.
// The resource holds it at 32 pixels, for 100 %; at other scales the program draws it.
#define IDC_CURSOR_1 "CURSOR_1"
