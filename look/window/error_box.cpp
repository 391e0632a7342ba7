#include "look/window/error_box.h"

#include <windows.h>

#include "look/window/application.h"
#include "winapi/system_dialog_look.h"

namespace tarvik {

void ShowApplicationError(const std::string& message) {
    const std::string text = ErrorBoxText(message);
    ScopedSystemDialogLook look(Application::Instance().Resources().systemDialogManifest);
    MessageBoxA(Application::Instance().ActiveOwner(), text.c_str(), Application::Instance().Title().c_str(),
                MB_ICONERROR | MB_OK);
}

}  // namespace tarvik
