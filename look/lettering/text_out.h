#pragma once
// Our texts (the ANSI code page, UTF-8 under our manifest) to GDI through its wide calls. GDI's narrow
// calls read a text in the code page of the selected font's character set, not the program's: a
// Japanese font would read the UTF-8 bytes as Shift JIS, a Western bitmap font as Windows-1252.

#include <windows.h>

#include <string>
#include <vector>

namespace tarvik {

// DrawText of the first `bytes` bytes of `text` (all of it for -1).
int DrawTextOf(HDC dc, const std::string& text, RECT* rect, UINT format, int bytes = -1);
// The extent of the first `bytes` bytes of `text` (all of it for -1).
SIZE TextExtentOf(HDC dc, const std::string& text, int bytes = -1);
// ExtTextOut of `text` at (x, y).
BOOL TextOutOf(HDC dc, int x, int y, UINT options, const RECT* rect, const std::string& text);
// GetTextExtentExPoint's extents, one per byte of `text`: each byte gets the extent up to the end of
// the character it is part of. False when GDI answers none.
bool ByteExtents(HDC dc, const std::string& text, std::vector<int>& extents, SIZE* size);

}  // namespace tarvik
