#pragma once
// The flat colour scheme of both windows. Values are COLORREF ($00BBGGRR).

#include <windows.h>

namespace tarvik::colours {

constexpr COLORREF kWindow = 13162455;           // 215,215,200: window background, About description panel
constexpr COLORREF kBlack = RGB(0, 0, 0);        // outline, title bar, About close button face
constexpr COLORREF kWhite = RGB(255, 255, 255);  // highlights, hover fills, hint background
constexpr COLORREF kCaptionActive = RGB(255, 255, 255);
constexpr COLORREF kCaptionInactive = 8559266;  // 162,154,130
constexpr COLORREF kButtonFace = 14739951;      // 239,233,224: idle and hovered
constexpr COLORREF kButtonDown = 12702418;      // 210,210,193
constexpr COLORREF kEdge = 8623776;             // 160,150,131: buttons, boxes, group boxes, path field
constexpr COLORREF kCheckDown = 12965593;       // 217,214,197
constexpr COLORREF kHintArrowStrip = 5493503;   // 255,210,83
constexpr COLORREF kGray = 8421504;             // About separator, upper row
// A box "as it is": a dark grey square, neither the black tick nor an empty box, and no edge colour,
// which would read as a disabled box.
constexpr COLORREF kAsItIsMark = RGB(80, 80, 80);

}  // namespace tarvik::colours
