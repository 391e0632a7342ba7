#include "winapi/ui_languages.h"

#include <windows.h>

namespace tarvik {

namespace {
// Language names are ASCII.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text < 0x80 ? *text : '?');
    return out;
}
}  // namespace

std::vector<std::string> UserPreferredUILanguages() {
    std::vector<std::string> languages;
    ULONG count = 0, length = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) && length != 0) {
        // A list of NUL-terminated names, ended by an empty one.
        std::wstring names(length, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
            for (const wchar_t* name = names.c_str(); *name; name += wcslen(name) + 1)
                languages.push_back(Narrow(name));
        }
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
            languages.push_back(Narrow(name));
    }
    return languages;
}

}  // namespace tarvik
