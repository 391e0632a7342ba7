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

std::string VersionLine() {
    return FormatText(TextId::kAboutVersion, {{"version", kVersion}});
}

std::string Description() {
    // The English wording and spelling are those users have always seen. The label wants CR LF.
    std::string text;
    for (const char* c = Text(TextId::kAboutDescription); *c; ++c) {
        if (*c == '\n')
            text += '\r';
        text += *c;
    }
    return text;
}

std::string MemoryText(std::uint64_t totalPhysicalBytes) {
    return FormatText(TextId::kAboutMemory, {{"size", std::to_string(totalPhysicalBytes >> 10)}});
}

}  // namespace tarvik::about
