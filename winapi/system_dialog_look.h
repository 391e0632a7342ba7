#pragma once
// The dialogs the system makes for us (message boxes, the folder browser) in the look of the running
// Windows version: the version 6 common controls, activated around each such dialog only. Our own
// windows draw every control themselves and do not need them; without them at start-up the program
// is spared loading the common controls library, a fifth of its memory under Wine.
// https://learn.microsoft.com/windows/win32/sbscs/activation-contexts

#include <windows.h>

namespace tarvik {

// Activates, while it lives, the manifest resource `manifestId` of the program's own file (one that
// names the version 6 common controls). Without it (no id, the resource or the context could not be
// had) the dialogs come in the classic look and work the same.
class ScopedSystemDialogLook {
  public:
    // The context is made on the first dialog and kept for the program's life, so the id of that first
    // call stands for every later one: a program has one such manifest.
    explicit ScopedSystemDialogLook(int manifestId);
    ~ScopedSystemDialogLook();
    ScopedSystemDialogLook(const ScopedSystemDialogLook&) = delete;
    ScopedSystemDialogLook& operator=(const ScopedSystemDialogLook&) = delete;

  private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

}  // namespace tarvik
