#pragma once
// A path too long for the status line, shortened the way DT_PATH_ELLIPSIS would show it. Portable, with
// the measures of the text handed in, so its rule is tested natively against made-up widths.

#include <string>
#include <vector>

namespace tarvik {

constexpr char kPathEllipsis[] = "...";

// Fits `text` into `width` pixels. `extents[i]` is the width of the text's first i + 1 bytes (as
// GetTextExtentExPoint gives them), `textWidth` that of the whole text and `ellipsisWidth` that of
// kPathEllipsis. False when the text fits as it is. Else true, and `fitted` holds the text with its
// middle replaced by kPathEllipsis: the last component stays whole (with its backslash), the front keeps
// as many bytes as still fit, and no UTF-8 character is cut in two.
bool FitPath(const std::string& text,
             const std::vector<int>& extents,
             int textWidth,
             int width,
             int ellipsisWidth,
             std::string& fitted);

}  // namespace tarvik
