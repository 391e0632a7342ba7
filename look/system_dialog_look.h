#pragma once
// The dialogs the system makes for us (message boxes, the folder browser) in the look of the running
// Windows version: the version 6 common controls, activated around each such dialog only. Our own
// windows draw every control themselves and do not need them; without them at start-up the program
// is spared loading the common controls library, a fifth of its memory under Wine.
// https://learn.microsoft.com/windows/win32/sbscs/activation-contexts

#include <windows.h>

namespace tarvik {

// Activates that manifest while it lives; without it (the resource or the context could not be had)
// the dialogs come in the classic look and work the same.
class ScopedSystemDialogLook {
  public:
    ScopedSystemDialogLook();
    ~ScopedSystemDialogLook();
    ScopedSystemDialogLook(const ScopedSystemDialogLook&) = delete;
    ScopedSystemDialogLook& operator=(const ScopedSystemDialogLook&) = delete;

  private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

}  // namespace tarvik
