#pragma once
// The DPI each window of ours is laid out at. A form keeps its own, from the monitor it was made on
// or its owner's, and then from each WM_DPICHANGED; its controls, title bar and hints draw at the
// form's. The system's own answer (GetDpiForWindow) is not asked after that: Wine has one DPI for all
// monitors, and a form told of another keeps to what it was told.
// https://learn.microsoft.com/windows/win32/hidpi/high-dpi-desktop-application-development-on-windows

#include <windows.h>

#include "look/window/display_scale.h"
#include "look/window/window_base.h"

namespace tarvik {

// The DPI of the primary monitor as the process sees it.
int SystemDpi();
// The DPI the system gives `window` (GetDpiForWindow, where the system has it), else the system's.
int SystemWindowDpi(HWND window);

// The DPI of the form `window` belongs to (the window itself, a control of it, or a control's child);
// a window of no form of ours: what the system gives it.
int WindowDpi(HWND window);
void SetFormDpi(HWND form, int dpi);
void ForgetFormDpi(HWND form);

// A place designed at 96 DPI, at `dpi`: its edges are scaled, and its size is what lies between them,
// so controls that meet at 96 DPI meet at every scale, and one that reaches the window's edge still
// does. Width and height are within a pixel of the designed ones scaled.
Place Scaled(const Place& place, int dpi);

}  // namespace tarvik
