/*
 * Builds the About window's texts from the header's constants and a byte count the caller passes
 * in; the hint reuses the contact line, so the two always agree.
 */
#include "about/about_texts.h"

namespace tarvik::about {

std::string ContactText() {
    return std::string(kContactName) + " (" + kContactAddress + ")";
}

std::string ContactHint() {
    return "MailTo:\r\n" + ContactText();
}

std::string MailToUrl(const std::string& address) {
    return "mailto: " + address + "?subject=" + kMailSubject;
}

std::string Description() {
    // The wording and spelling are those users have always seen.
    static const char* const kLines[] = {
        "TarvikAttributes sets attributes for chosen directory ",
        "and all its files and subdirectorys. It is useful when ",
        "copying folders from CD-ROM. After installation you ",
        "can right click a directory and chose TarvikAttributes ",
        "or run the program from its program gruppe.",
        "",
        "",
    };
    std::string text = kLines[0];
    // The break goes before each later line, so the two empty entries at the end leave the text
    // ending in two CR LF pairs.
    for (size_t i = 1; i < sizeof(kLines) / sizeof(kLines[0]); ++i)
        text += std::string("\r\n") + kLines[i];
    return text;
}

std::string MemoryText(std::uint64_t totalPhysicalBytes) {
    // The shift drops any part kilobyte: 1535 bytes give "1 KB", 1023 give "0 KB".
    return std::to_string(totalPhysicalBytes >> 10) + " KB";
}

}  // namespace tarvik::about
