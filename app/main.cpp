// TarvikAttributes: sets Archive, Read-only, Hidden and System on a folder and everything below it.

#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include "app/attributes_main.h"
#include "look/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace tarvik;
    // COM for the GUI thread, for the shell calls; released when the program ends.
    const HRESULT com = CoInitialize(nullptr);
    Application& app = Application::Instance();
    app.SetTitle("TarvikAttributes");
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
    if (SUCCEEDED(com))
        CoUninitialize();
    return exitCode;
}
