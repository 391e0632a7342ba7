#pragma once
// Names of the resources embedded by TarvikAttributes.rc. This header is read by both windres and the C++
// compiler, so it holds plain macros only.
//
// The .rc script spells the named resources as bare identifiers: windres turns an identifier into an upper-case
// resource name, whereas a quoted name there is glued onto the file name string of the line before it. So these
// strings must match the identifiers in the .rc (the Wine test of the resources loads each of them by name).

// Number 1, the lowest icon id, is the one Explorer shows for the exe.
#define IDI_MAINICON 1

// The main window's button glyphs as shown at 100 %: bitmaps whose bottom-left pixel gives the transparent
// colour. At other scales the program draws them (look/pictures/drawn_pictures.h).
#define IDB_GLYPH_ABOUT "GLYPH_ABOUT"
#define IDB_GLYPH_RUN "GLYPH_RUN"
#define IDB_GLYPH_CLOSE "GLYPH_CLOSE"
#define IDB_GLYPH_RUN2 "GLYPH_RUN2"
#define IDB_GLYPH_BROWSE "GLYPH_BROWSE"
#define IDB_GLYPH_JUST "GLYPH_JUST"

// The logo and the pointing hand are the About window's own: about/about_resource_ids.h.

// The click sound, played with PlaySoundA(IDW_ENC_001, instance, SND_RESOURCE | ...), which looks for
// resources of type RT_TARVIK_WAVE.
#define IDW_ENC_001 "ENC_001"
#define RT_TARVIK_WAVE "WAVE"

// The manifest that names the version 6 common controls, activated around the dialogs the system makes
// for us (winapi/system_dialog_look.h). Not 1, which the loader would apply to the whole process.
#define IDR_SYSTEM_DIALOG_MANIFEST 3
