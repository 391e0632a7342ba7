/*
 * Writes and reads the lines of an undo journal: fields parted by tabs, then a CRC-32 over them in
 * hex. The line builders escape free texts and hand the joined fields to Checked, which adds the
 * check and the line end. ParseJournalLine goes the other way, on a line without its line end, and
 * tells the kind from the shape of the fields; a line that fits no kind keeps the one a fresh
 * JournalLine has. Builders and parser must change together. The two name functions keep file
 * names in a form whose text order is their age order.
 */
#include "engine/journal/format.h"

#include <array>

namespace tarvik {

const char kJournalFormatName[] = "TarvikAttributes undo journal";

namespace {

const char kHexDigits[] = "0123456789abcdef";
const char kEscapeDigits[] = "0123456789ABCDEF";
const char kRunWord[] = "run";
const char kJustThisOneWord[] = "just-this-one";
const char kUndoneWord[] = "undone";
const char kRootWord[] = "from";
constexpr size_t kCheckBytes = 8;
constexpr size_t kIdentityBytes = 8 + 1 + 16;  // "volume-index" in hex

// Entry i is what the CRC makes of the single byte i, worked out one bit at a time from the
// lowest, so that Crc32 needs just one lookup per byte.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Highest digit first, leading zeros kept: 0x20 gives "00000020". The parser relies on this fixed
// width, both for the check and to recognize an entry line.
void AppendHex(std::string& out, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4)
        out += kHexDigits[(value >> shift) & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Exactly eight lower-case hex digits, as AppendHex writes them.
bool ParseHex(std::string_view text, uint32_t* value) {
    if (text.size() != 8)
        return false;
    uint32_t result = 0;
    for (const char c : text) {
        const int digit = HexValue(c);
        if (digit < 0)
            return false;
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

// "1234abcd-00000000000051f2", as JournalEntryLine writes it.
bool ParseIdentity(std::string_view text, EntryIdentity* identity) {
    uint32_t high = 0;
    uint32_t low = 0;
    // The length is tested first, since the fixed positions after it depend on it: volume at 0 to
    // 7, "-" at 8, the index's high half at 9 to 16 and its low half at 17 to 24. On failure
    // `identity` may be partly filled, so it counts only when the result is true.
    if (text.size() != kIdentityBytes || text[8] != '-' || !ParseHex(text.substr(0, 8), &identity->volume) ||
        !ParseHex(text.substr(9, 8), &high) || !ParseHex(text.substr(17), &low))
        return false;
    identity->index = (uint64_t{high} << 32) | low;
    return true;
}

// The fields and the check: "a<TAB>b<TAB>CRC\n".
std::string Checked(std::string content) {
    // Taken before the tab is added, so the check covers the fields alone; ParseJournalLine cuts
    // at the last tab to get the same bytes.
    const uint32_t crc = Crc32(content);
    content += '\t';
    AppendHex(content, crc);
    content += '\n';
    return content;
}

// Tabs and line ends inside a path would break the line apart, and a bare "%" would read as an
// escape. Bytes from 0x80 up stay as they are, so UTF-8 names are written unchanged.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '%';
}

// Splits `text` at its tabs into exactly `count` fields.
template <size_t N>
bool SplitFields(std::string_view text, std::array<std::string_view, N>* fields) {
    size_t start = 0;
    for (size_t i = 0; i < N; ++i) {
        const size_t tab = text.find('\t', start);
        const bool last = i + 1 == N;
        // The last field must have no tab after it and every earlier one must have one; either
        // mismatch means the line has more or fewer than N fields. Fields found before that are
        // already stored, so they count only on true.
        if (last != (tab == std::string_view::npos))
            return false;
        const size_t end = last ? text.size() : tab;
        (*fields)[i] = text.substr(start, end - start);
        start = end + 1;
    }
    return true;
}

JournalLine ParseHeader(std::string_view line) {
    JournalLine parsed;
    const std::string_view name = kJournalFormatName;
    if (line.size() <= name.size() + 1 || line.compare(0, name.size(), name) != 0 || line[name.size()] != ' ')
        return parsed;
    // The version is read before the check: a later format may check its lines otherwise.
    size_t at = name.size() + 1;
    int version = 0;
    const size_t digitsBegin = at;
    // Six digits at most keep the number within an int, whatever the line holds.
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - digitsBegin < 6)
        version = version * 10 + (line[at++] - '0');
    // The writer puts no leading zero, so "0" and "01" are refused along with a missing number.
    if (at == digitsBegin || (line[digitsBegin] == '0'))
        return parsed;
    if (version > kJournalVersion) {
        parsed.kind = JournalLine::Kind::kNewer;
        parsed.version = version;
        return parsed;
    }
    // The line must end right after the check: a tab, eight digits and nothing more.
    if (version >= kJournalVersionPathsAsTyped && at + 1 + kCheckBytes == line.size() && line[at] == '\t') {
        uint32_t crc = 0;
        if (ParseHex(line.substr(at + 1), &crc) && crc == Crc32(line.substr(0, at))) {
            parsed.kind = JournalLine::Kind::kHeader;
            parsed.version = version;
        }
    }
    return parsed;
}

}  // namespace

// The usual CRC-32, starting from all ones and inverted at the end: "123456789" gives 0xCBF43926.
// It reveals accidental damage; anyone can compute it for a line of their own.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string EscapeJournalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEscape(byte)) {
            out += c;
            continue;
        }
        // Always three characters: a tab becomes "%09" and "%" itself "%25".
        out += '%';
        out += kEscapeDigits[byte >> 4];
        out += kEscapeDigits[byte & 0xF];
    }
    return out;
}

// Accepts just what EscapeJournalText produces, so each text has one spelling. On false, `out`
// holds the part decoded so far.
bool UnescapeJournalText(std::string_view text, std::string* out) {
    out->clear();
    out->reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (NeedsEscape(byte) && byte != '%')
            return false;
        if (byte != '%') {
            out->push_back(text[i]);
            continue;
        }
        // Both digits must still be in the text: "%0" at the end is refused.
        if (i + 2 >= text.size())
            return false;
        int value = 0;
        for (size_t k = 1; k <= 2; ++k) {
            const char c = text[i + k];
            const int digit = (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= '0' && c <= '9') ? c - '0' : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        // Only what must be escaped is: any other spelling is not this format's.
        if (!NeedsEscape(static_cast<unsigned char>(value)))
            return false;
        out->push_back(static_cast<char>(value));
        i += 2;
    }
    return true;
}

std::string JournalHeaderLine() {
    return Checked(std::string(kJournalFormatName) + " " + std::to_string(kJournalVersion));
}

std::string JournalCommandLine(JournalCommand command, const std::string& time, const std::string& typed) {
    const char* word = command == JournalCommand::kRun ? kRunWord : kJustThisOneWord;
    // The parentheses make a std::string first; `word` and "\t" are both plain pointers and could
    // not be added.
    return Checked(word + ("\t" + EscapeJournalText(time)) + "\t" + EscapeJournalText(typed));
}

std::string JournalEntryLine(uint32_t oldValue,
                             uint32_t newValue,
                             const std::string& path,
                             std::optional<EntryIdentity> identity) {
    std::string content;
    content.reserve(kJournalEntryFixedBytes + path.size() + (identity ? kIdentityBytes + 1 : 0));
    AppendHex(content, oldValue);
    content += '\t';
    AppendHex(content, newValue);
    content += '\t';
    content += EscapeJournalText(path);
    if (identity) {
        content += '\t';
        AppendHex(content, identity->volume);
        content += '-';
        // AppendHex takes 32 bits, so the index goes out as two halves: 0x51f2 gives "00000000"
        // and then "000051f2".
        AppendHex(content, static_cast<uint32_t>(identity->index >> 32));
        AppendHex(content, static_cast<uint32_t>(identity->index));
    }
    return Checked(std::move(content));
}

std::string JournalUndoneLine(const std::string& time) {
    return Checked(kUndoneWord + ("\t" + EscapeJournalText(time)));
}

std::string JournalRootLine(const std::string& fullPath) {
    return Checked(kRootWord + ("\t" + EscapeJournalText(fullPath)));
}

JournalLine ParseJournalLine(std::string_view line) {
    JournalLine parsed;
    // Headers go their own way before the check is tested, and one that fails there is not tried
    // as another kind.
    if (line.compare(0, sizeof kJournalFormatName - 1, kJournalFormatName) == 0)
        return ParseHeader(line);

    const size_t lastTab = line.rfind('\t');
    // A line end left on `line` would make this nine characters and have a sound line refused.
    if (lastTab == std::string_view::npos || line.size() - lastTab - 1 != kCheckBytes)
        return parsed;
    uint32_t crc = 0;
    const std::string_view content = line.substr(0, lastTab);
    if (!ParseHex(line.substr(lastTab + 1), &crc) || crc != Crc32(content))
        return parsed;

    // An entry and a command line can both have three fields. A tab at position 8 after a hex
    // digit marks the entry; "run" and "just-this-one" begin with no such digit.
    if (content.size() > 8 && content[8] == '\t' && HexValue(content[0]) >= 0) {
        // An escaped path holds no tab: a fourth field is the identity.
        std::array<std::string_view, 4> withIdentity;
        std::array<std::string_view, 3> fields;
        EntryIdentity identity;
        // Four fields are tried before three. A fourth that is no proper identity spoils the whole
        // line, rather than being dropped.
        if (SplitFields(content, &withIdentity)) {
            if (!ParseIdentity(withIdentity[3], &identity))
                return parsed;
            parsed.identity = identity;
            fields = {withIdentity[0], withIdentity[1], withIdentity[2]};
        } else if (!SplitFields(content, &fields)) {
            return parsed;
        }
        if (ParseHex(fields[0], &parsed.oldValue) && ParseHex(fields[1], &parsed.newValue) && !fields[2].empty() &&
            UnescapeJournalText(fields[2], &parsed.path))
            parsed.kind = JournalLine::Kind::kEntry;
        return parsed;
    }
    std::array<std::string_view, 3> command;
    if (SplitFields(content, &command) && (command[0] == kRunWord || command[0] == kJustThisOneWord) &&
        UnescapeJournalText(command[1], &parsed.time) && UnescapeJournalText(command[2], &parsed.path)) {
        parsed.kind = JournalLine::Kind::kCommand;
        parsed.command = command[0] == kRunWord ? JournalCommand::kRun : JournalCommand::kJustThisOne;
        return parsed;
    }
    std::array<std::string_view, 2> pair;
    if (!SplitFields(content, &pair))
        return parsed;
    // Undone and root lines both have two fields, so the word decides. A root must name something,
    // while an empty time is let through.
    if (pair[0] == kUndoneWord && UnescapeJournalText(pair[1], &parsed.time))
        parsed.kind = JournalLine::Kind::kUndone;
    else if (pair[0] == kRootWord && !pair[1].empty() && UnescapeJournalText(pair[1], &parsed.path))
        parsed.kind = JournalLine::Kind::kRoot;
    return parsed;
}

// Every position is fixed, which lets NextJournalName compare names as text and find the count by
// its distance from the end.
bool IsJournalName(std::string_view name) {
    const std::string_view shape = "ddddddddTdddddd.dddZ-dd.txt";
    if (name.size() != shape.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char want = shape[i];
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (want == 'd' ? !digit : name[i] != want)
            return false;
    }
    return true;
}

// The name for a new journal, made to sort after `newest` even when `stamp` does not. An empty or
// misshapen `newest` puts no demand on it.
std::string NextJournalName(const std::string& stamp, const std::string& newest) {
    std::string name = stamp + "-00.txt";
    if (newest.empty() || name > newest || !IsJournalName(newest))
        return name;
    // The clock stands still or went back: one after the newest.
    const size_t sequence = newest.size() - 6;
    // With the same stamp, "-04.txt" is followed by "-05.txt"; after 99 the two digits are used up
    // and the stamp itself has to grow.
    const int next = (newest[sequence] - '0') * 10 + (newest[sequence + 1] - '0') + 1;
    name = newest;
    if (next <= 99) {
        name[sequence] = static_cast<char>('0' + next / 10);
        name[sequence + 1] = static_cast<char>('0' + next % 10);
        return name;
    }
    // The newest stamp's digits, read as one number, plus one, and the count from 00 again: still a
    // name of the same shape that sorts after the newest, though no longer a time of the clock.
    name[sequence] = name[sequence + 1] = '0';
    // Adds one with carry from the right, passing over "T", "." and "Z":
    // "20240501T140359.129Z-99.txt" becomes "20240501T140359.130Z-00.txt".
    for (size_t i = sequence - 1; i-- > 0;) {
        if (name[i] < '0' || name[i] > '9')
            continue;
        if (name[i] != '9') {
            ++name[i];
            return name;
        }
        name[i] = '0';
    }
    return stamp + "-00.txt";  // past 9999: no name sorts later
}

}  // namespace tarvik
