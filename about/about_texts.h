#pragma once
// What the About window says: our name, the legal line, the contact, the description, and the texts
// made from the machine's memory and the contact address. Kept free of Windows so that it is tested
// natively.

#include <cstdint>
#include <string>

#include "texts/texts.h"

namespace tarvik::about {

// Our settings: the person to write to, and the legal line (the version resource says the same).
inline constexpr char kContactName[] = "Tarvik Developer";
inline constexpr char kContactAddress[] = "tarvik@tarvik.example";
inline constexpr char kLegalCopyright[] = "Copyright (C) 2003-2026 Tarvik";
inline constexpr char kVersion[] = "1.9";
inline constexpr char kMailSubject[] = "TarvikAttributes";

// "Version 1.9".
std::string VersionLine();
// "Name (address)": the clickable contact line.
std::string ContactText();
// The hint over the contact line: "MailTo:" on its own line, the contact line below it.
std::string ContactHint();
// The link the contact line opens. The blank after "mailto:" has always been part of it and mail
// programs take it, so it stays.
std::string MailToUrl(const std::string& address);
// The text under the logo, its lines joined by CR LF.
std::string Description();
// Physical memory in whole kilobytes, e.g. "262144 KB". 64 bits wide, so machines with more than
// 4 GiB show their real size.
std::string MemoryText(std::uint64_t totalPhysicalBytes);

}  // namespace tarvik::about
