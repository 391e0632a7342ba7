#pragma once
// Names of the resources only the About window shows, beside it like its control ids. They live in the
// program's resource script (resources/TarvikAttributes.rc), where they are spelled as bare identifiers:
// these strings must match them (resources/resource_ids.h says why they are not quoted there).

// The logo: a bitmap whose bottom-left pixel gives the transparent colour. For the display scales 125, 150
// and 200 % it comes drawn at that size too, named with "_125", "_150" or "_200" appended ("LOGO_150").
#define IDB_LOGO "LOGO"

// The pointing hand shown over the contact link; the window puts it into the application's cursor slot.
// The one resource holds it at 32, 40, 48 and 64 pixels, for 100, 125, 150 and 200 %: LoadImageA(...,
// IMAGE_CURSOR, size, size, 0) picks the size, and LoadCursorA the system's cursor size.
#define IDC_CURSOR_1 "CURSOR_1"
