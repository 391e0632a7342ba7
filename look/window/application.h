#pragma once
// The application object: title, main window, message loop and pump, termination, modal runs and the
// application-wide cursor.

#include <windows.h>

#include <string>

namespace tarvik {

class Window;

enum class ScreenCursor { Default, HourGlass };

// The program's own resources the window layer shows or plays, named by the program at start-up. Zero or
// null: the layer goes without (no class icon, no click sound, the classic look for the system's dialogs).
struct LookResources {
    int classIcon = 0;                 // the icon of every window class we register
    const char* clickSound = nullptr;  // a resource of type "WAVE", for PlayClickSound
    int systemDialogManifest = 0;      // an RT_MANIFEST resource, see winapi/system_dialog_look.h
};

class Application {
  public:
    static Application& Instance();

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& Title() const { return title_; }

    void SetResources(const LookResources& resources) { resources_ = resources; }
    const LookResources& Resources() const { return resources_; }

    void SetMainWindow(Window* window) { mainWindow_ = window; }
    Window* MainWindow() const { return mainWindow_; }

    // Runs the loop until the quit message; returns its exit code. This loop, RunUntil and
    // ProcessMessages hand each message to the active form of ours (FlatForm::PreTranslateMessage)
    // before they translate and dispatch it.
    int Run();
    // Dispatches every waiting message and returns when the queue is empty. A quit message met here
    // is remembered, so the loop ends as soon as control gets back to it.
    void ProcessMessages();
    // Posts the quit message.
    void Terminate();

    // Runs the loop until `done` turns true or the application is told to terminate; used by modal
    // windows after they have disabled their owner.
    void RunUntil(const bool& done);

    void SetCursor(ScreenCursor cursor);
    // Called from WM_SETCURSOR: shows the application cursor when it is not the default.
    bool ApplyCursor();
    // The hand-point cursor slot; null until someone installs one.
    void SetHandCursor(HCURSOR cursor) { handCursor_ = cursor; }
    HCURSOR HandCursor() const { return handCursor_ ? handCursor_ : LoadCursor(nullptr, IDC_HAND); }

    // Owner for message boxes: the active window of ours, else the main window.
    HWND ActiveOwner() const;

  private:
    Application() = default;
    // Defined beside the forms (look/form/dispatch.cpp), the one member that knows them.
    void Dispatch(MSG& msg);

    std::string title_;
    LookResources resources_;
    Window* mainWindow_ = nullptr;
    bool terminated_ = false;
    int exitCode_ = 0;
    ScreenCursor cursor_ = ScreenCursor::Default;
    HCURSOR handCursor_ = nullptr;
};

}  // namespace tarvik
