#pragma once
// The browse dialog's remembered selection: the rule of its setter and the path the browser is asked
// to pre-select.

#include <functional>
#include <string>

namespace tarvik {

class BrowseSelection {
  public:
    // Tells whether a path names an existing folder or the root of an existing drive.
    using FolderTest = std::function<bool(const std::string& path)>;

    explicit BrowseSelection(FolderTest isFolderOrDriveRoot);

    const std::string& Text() const { return text_; }

    // A new text is kept as given, with "\" added when it names an existing folder or drive root and
    // lacks one. Setting the text already held changes nothing and asks nothing of the file system.
    void Set(const std::string& text);
    // Takes the text exactly as given: what the browser returns is kept without an added "\".
    void Assign(const std::string& text) { text_ = text; }

  private:
    FolderTest isFolderOrDriveRoot_;
    std::string text_;
};

// The selection less one trailing "\", except that a drive root keeps or gains its "\" ("C:" and
// "C:\" both give "C:\"): the browser does not find "C:" as an item.
std::string PreselectionPath(const std::string& selection);

}  // namespace tarvik
