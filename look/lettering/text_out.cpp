#include "look/lettering/text_out.h"

#include <algorithm>

namespace tarvik {

namespace {

std::wstring Wide(const std::string& text, int bytes) {
    const int size = bytes < 0 ? static_cast<int>(text.size()) : std::min(bytes, static_cast<int>(text.size()));
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)), L'\0');
    if (!wide.empty())
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

// The bytes of the UTF-8 character `lead` begins, and the UTF-16 units it takes.
void Character(unsigned char lead, int& bytes, int& units) {
    bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units = bytes == 4 ? 2 : 1;
}

}  // namespace

int DrawTextOf(HDC dc, const std::string& text, RECT* rect, UINT format, int bytes) {
    std::wstring wide = Wide(text, bytes);
    return DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), rect, format);
}

SIZE TextExtentOf(HDC dc, const std::string& text, int bytes) {
    const std::wstring wide = Wide(text, bytes);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
}

BOOL TextOutOf(HDC dc, int x, int y, UINT options, const RECT* rect, const std::string& text) {
    const std::wstring wide = Wide(text, -1);
    return ExtTextOutW(dc, x, y, options, rect, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

bool ByteExtents(HDC dc, const std::string& text, std::vector<int>& extents, SIZE* size) {
    extents.assign(text.size(), 0);
    if (GetACP() != CP_UTF8)
        return GetTextExtentExPointA(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, extents.data(),
                                     size) != FALSE;
    const std::wstring wide = Wide(text, -1);
    std::vector<int> units(wide.size());
    if (!GetTextExtentExPointW(dc, wide.c_str(), static_cast<int>(wide.size()), 0, nullptr, units.data(), size))
        return false;
    size_t unit = 0;
    for (size_t i = 0; i < text.size();) {
        int bytes = 1, taken = 1;
        Character(static_cast<unsigned char>(text[i]), bytes, taken);
        unit = std::min(unit + static_cast<size_t>(taken), units.size());
        const int extent = unit == 0 ? 0 : units[unit - 1];
        for (int b = 0; b < bytes && i < text.size(); ++b)
            extents[i++] = extent;
    }
    return true;
}

}  // namespace tarvik
