// TarvikAttributes: sets Archive, Read-only, Hidden and System on a folder and everything below it.

#include <windows.h>

#include "app/attributes_main.h"
#include "look/window/application.h"
#include "resources/resource_ids.h"
#include "texts/texts.h"
#include "winapi/ui_languages.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace tarvik;
    // No COM here: the shell calls that want it (the folder browser, the mail link) set it up around
    // themselves, so that a start does not pay for it.
    // Before any text is read: the language follows Windows' display language; nothing is stored.
    ChooseLanguage(UserPreferredUILanguages());
    Application& app = Application::Instance();
    app.SetTitle("TarvikAttributes");
    // Before the first window: its class takes the icon.
    LookResources resources;
    resources.classIcon = IDI_MAINICON;
    resources.clickSound = IDW_ENC_001;
    resources.systemDialogManifest = IDR_SYSTEM_DIALOG_MANIFEST;
    app.SetResources(resources);
    int exitCode = 0;
    {
        TfrmAttributesMain frmAttributesMain;
        if (frmAttributesMain.Create()) {
            app.SetMainWindow(&frmAttributesMain);
            frmAttributesMain.ShowFirst();
            exitCode = app.Run();
            frmAttributesMain.Destroy();
            app.SetMainWindow(nullptr);
        }
    }
    return exitCode;
}
