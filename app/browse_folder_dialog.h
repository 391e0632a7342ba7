#pragma once
// The browse dialog over the system's folder browser (SHBrowseForFolderA): a tree from the desktop
// down that lists files too, with an edit box and a status line that follows the selection.

#include <windows.h>

#include <string>

#include "app/browse_selection.h"

namespace tarvik {

class BrowseFolderDialog {
  public:
    BrowseFolderDialog();

    // Shows the browser modally over `owner`. Confirmed: Selection() is the chosen item's full path
    // and the result is true. Cancelled: Selection() is emptied and the result is false. A chosen item
    // whose path cannot be had whole: the result is false and nothing changes.
    bool Execute(HWND owner);

    const std::string& Selection() const { return selection_.Text(); }
    // Adds "\" to an existing folder or drive root that lacks one.
    void SetSelection(const std::string& text) { selection_.Set(text); }

  private:
    static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
    int OnMessage(HWND dialog, UINT message, LPARAM lParam);

    BrowseSelection selection_;
};

}  // namespace tarvik
