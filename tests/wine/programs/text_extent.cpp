// text_extent: measures texts the way our controls draw them, in a font made from the same request
// the controls make, for the Wine test that checks every caption fits its control.
//
//   text_extent FACE HEIGHT BOLD CHARSET FORMAT WIDTH TEXT [FACE HEIGHT ...]...
//
// One measurement per group of seven arguments. HEIGHT is the font height as CreateFont takes it
// (-11 is 11 pixels of character height), BOLD 0 or 1, CHARSET the number (0 ANSI, 1 DEFAULT, 2
// SYMBOL). FORMAT says how the control draws the text: "line" (one line, "&" shown as it is),
// "prefix" (one line, "&" marks the accelerator and takes no room) or "wrap" (broken at words to fit
// WIDTH pixels). FACE "@window" is the windows' own font (regular, or bold with BOLD 1), made by the
// program's code at this process's DPI, so the test measures in the very font the program asks for at
// each scale (HEIGHT and CHARSET are then not used). Prints, numbered from 0, "size.N=WIDTHxHEIGHT"
// and "face.N=" the face the font mapper chose, then "dpi=" the screen's DPI as this process sees it
// (the display scale the prefix had when it started). A font handle cannot be read from another
// process, so the request travels instead. The language, and with it the windows' face, is chosen as
// the program chooses it at start-up, from this process's preferred UI languages.
// Exit code 0, or 2 when the command line is wrong.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_output.h"
#include "look/lettering/text_out.h"
#include "look/window/fonts.h"
#include "look/window/window_dpi.h"
#include "texts/texts.h"
#include "winapi/ui_languages.h"

namespace {

using tarvik_test::PrintLine;

constexpr int kArgsPerText = 7;
// In place of a face: the windows' font, regular or (BOLD 1) bold, as the program makes it at this
// scale; HEIGHT and CHARSET are then not used.
constexpr char kWindowFont[] = "@window";

bool ParseInt(const char* text, int* value) {
    char* end = nullptr;
    const long parsed = strtol(text, &end, 10);
    if (end == text || *end != '\0')
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

bool FormatFlags(const std::string& format, UINT* flags) {
    if (format == "line")
        *flags = DT_SINGLELINE | DT_NOPREFIX;
    else if (format == "prefix")
        *flags = DT_SINGLELINE;
    else if (format == "wrap")
        *flags = DT_WORDBREAK | DT_NOPREFIX;
    else
        return false;
    return true;
}

std::string FaceOf(HDC dc) {
    const int size = GetTextFaceA(dc, 0, nullptr);
    if (size <= 0)
        return {};
    std::string face(static_cast<size_t>(size), '\0');
    if (GetTextFaceA(dc, size, &face[0]) <= 0)
        return {};
    // Whether the count includes the terminator differs between systems; the terminator does not.
    face.resize(face.find('\0') == std::string::npos ? face.size() : face.find('\0'));
    return face;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 1 + kArgsPerText || (argc - 1) % kArgsPerText != 0) {
        fprintf(stderr, "usage: text_extent FACE HEIGHT BOLD CHARSET line|prefix|wrap WIDTH TEXT [...]\n");
        return 2;
    }
    tarvik::ChooseLanguage(tarvik::UserPreferredUILanguages());
    // A screen DC, as the controls' own DCs are.
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) {
        fprintf(stderr, "text_extent: GetDC failed, error %lu\n", GetLastError());
        return 1;
    }
    int status = 0;
    for (int first = 1, n = 0; first < argc; first += kArgsPerText, ++n) {
        char** arg = argv + first;
        int height = 0, bold = 0, charset = 0, width = 0;
        UINT flags = 0;
        if (!ParseInt(arg[1], &height) || !ParseInt(arg[2], &bold) || !ParseInt(arg[3], &charset) ||
            !FormatFlags(arg[4], &flags) || !ParseInt(arg[5], &width)) {
            fprintf(stderr, "text_extent: group %d is not FACE HEIGHT BOLD CHARSET FORMAT WIDTH TEXT\n", n);
            status = 2;
            break;
        }
        // The program's own window font, made by its own code at the screen's DPI; it lives as long
        // as the process, as in the program.
        const bool windowFont = std::string(arg[0]) == kWindowFont;
        const HFONT font = windowFont ? tarvik::fonts::Get(bold ? tarvik::fonts::kWindowBold : tarvik::fonts::kWindow,
                                                           tarvik::SystemDpi())
                                      : CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                                    static_cast<BYTE>(charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, arg[0]);
        if (font == nullptr) {
            PrintLine("error." + std::to_string(n), "CreateFontA failed");
            status = 1;
            continue;
        }
        const HGDIOBJ old = SelectObject(dc, font);
        const std::string text = arg[6];
        RECT rect = {0, 0, (flags & DT_WORDBREAK) ? width : 0, 0};
        // As the controls measure it: through the wide call (see look/lettering/text_out.h).
        tarvik::DrawTextOf(dc, text, &rect, flags | DT_CALCRECT);
        PrintLine("size." + std::to_string(n),
                  std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top));
        PrintLine("face." + std::to_string(n), FaceOf(dc));
        SelectObject(dc, old);
        if (!windowFont)
            DeleteObject(font);
    }
    PrintLine("dpi", std::to_string(GetDeviceCaps(dc, LOGPIXELSY)));
    ReleaseDC(nullptr, dc);
    return status;
}
