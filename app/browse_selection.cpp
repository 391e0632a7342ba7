/*
 * Keeps a selection in two forms: the setter stores a folder with a closing backslash, and the
 * pre-selection takes it off again except on a drive root.
 */
#include "app/browse_selection.h"

#include <utility>

namespace tarvik {
namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

BrowseSelection::BrowseSelection(FolderTest isFolderOrDriveRoot)
    : isFolderOrDriveRoot_(std::move(isFolderOrDriveRoot)) {}

void BrowseSelection::Set(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // The folder test runs last, so neither an empty text nor one already ending in a backslash
    // reaches it.
    if (!text_.empty() && text_.back() != '\\' && isFolderOrDriveRoot_(text_)) {
        text_.push_back('\\');
    }
}

std::string PreselectionPath(const std::string& selection) {
    std::string path = selection;
    if (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    // Looked at after the strip: "C:\" is "C:" by now and gets its backslash back, while
    // "C:\Data\" stays "C:\Data".
    if (path.size() == 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
        path.push_back('\\');
    }
    return path;
}

}  // namespace tarvik
