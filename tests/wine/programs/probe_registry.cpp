// The probe's registry commands: read, write, create and delete keys and values in the 64-bit view,
// with the data in the text form reg.exe's query prints, so that a test needs no reg.exe start.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "probe.h"

namespace tarvik_probe {
namespace {

// Bounds every buffer that grows to fit a name or a value.
constexpr DWORD kMaxBytes = DWORD{1} << 26;

// Goes into the access mask of every open and create below and into RegDeleteKeyExW, so a 32-bit
// build of the probe works on the same keys as a 64-bit one. A call without it could be redirected
// to the 32-bit view and miss what the others wrote.
const REGSAM kView = KEY_WOW64_64KEY;

struct KeyPath {
    HKEY root = nullptr;
    std::wstring subkey;  // empty for the root itself
};

// "HKCU\Software\X", also with the long root names and in any case, as reg.exe takes it.
bool ParseKey(const std::string& path, KeyPath* key) {
    static const struct {
        const char* name;
        HKEY root;
    } kRoots[] = {
        {"hkcu", HKEY_CURRENT_USER},  {"hkey_current_user", HKEY_CURRENT_USER},
        {"hklm", HKEY_LOCAL_MACHINE}, {"hkey_local_machine", HKEY_LOCAL_MACHINE},
        {"hkcr", HKEY_CLASSES_ROOT},  {"hkey_classes_root", HKEY_CLASSES_ROOT},
        {"hku", HKEY_USERS},          {"hkey_users", HKEY_USERS},
    };
    // Without a backslash, split is npos and the whole path is taken as the root name.
    // "HKCU\Software\X\" gives the root name "hkcu" and the subkey "Software\X".
    const size_t split = path.find('\\');
    const std::string rootName = Lower(path.substr(0, split));
    for (const auto& root : kRoots) {
        if (rootName != root.name)
            continue;
        std::string subkey = split == std::string::npos ? std::string() : path.substr(split + 1);
        // Trailing backslashes go, so "HKCU\" leaves an empty subkey just as "HKCU" does.
        // CmdRegDelete relies on that emptiness to recognise a root and refuse to delete it.
        while (!subkey.empty() && subkey.back() == '\\')
            subkey.pop_back();
        key->root = root.root;
        key->subkey = Wide(subkey);
        return true;
    }
    return false;
}

// Puts the failure text into the result itself, so a command that gets false has nothing to add
// and just returns false.
bool KeyArg(const std::string& path, KeyPath* key, Result& result) {
    if (ParseKey(path, key))
        return true;
    return result.Fail("not a key under HKCU, HKLM, HKCR or HKU: " + path);
}

// A type without a case here still gets a text, its number through Hex. ParseType knows fewer
// names: REG_LINK and REG_DWORD_BIG_ENDIAN can be shown but not set.
std::string TypeName(DWORD type) {
    switch (type) {
        case REG_NONE:
            return "REG_NONE";
        case REG_SZ:
            return "REG_SZ";
        case REG_EXPAND_SZ:
            return "REG_EXPAND_SZ";
        case REG_BINARY:
            return "REG_BINARY";
        case REG_DWORD:
            return "REG_DWORD";
        case REG_DWORD_BIG_ENDIAN:
            return "REG_DWORD_BIG_ENDIAN";
        case REG_LINK:
            return "REG_LINK";
        case REG_MULTI_SZ:
            return "REG_MULTI_SZ";
        case REG_QWORD:
            return "REG_QWORD";
        default:
            return Hex(type);
    }
}

std::string LowerHex(uint64_t value) {
    return Lower(Hex(value));
}

// Two upper-case digits for each byte, high half first and no separators: the bytes 0x0A and 0xFF
// give "0AFF". ParseHexPairs reads this form back.
std::string HexPairs(const std::vector<BYTE>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const BYTE b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Registry data may have any byte length, whatever its type claims. The division drops an odd last
// byte, so 5 bytes give 2 units, and the copy avoids reading wide characters straight from a byte
// buffer.
std::wstring Units(const std::vector<BYTE>& bytes) {
    std::wstring units(bytes.size() / sizeof(wchar_t), L'\0');
    if (!units.empty())
        memcpy(&units[0], bytes.data(), units.size() * sizeof(wchar_t));
    return units;
}

// The data as reg.exe's query prints it.
std::string DataText(DWORD type, const std::vector<BYTE>& bytes) {
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            const std::wstring units = Units(bytes);
            // Stops at the first null, which keeps the stored terminator out of the text. The
            // bound covers data stored without a terminator.
            return Utf8(units.c_str(), wcsnlen(units.c_str(), units.size()));
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
        case REG_QWORD: {
            // Starts at zero because the stored data may be shorter than its type: the bytes 01 02
            // alone give 0x201. The minimum in the copy keeps longer data from running past the
            // value.
            uint64_t value = 0;
            memcpy(&value, bytes.data(), std::min(bytes.size(), type == REG_QWORD ? size_t{8} : size_t{4}));
            return LowerHex(value);
        }
        case REG_MULTI_SZ: {
            // Every string but the last ends in "\0"; the list's own two terminators are not shown.
            std::wstring units = Units(bytes);
            // "a", null, "b", null, null is 5 units and shrinks to the 3 units "a", null, "b",
            // which print as a\0b. Data of fewer than two units becomes empty instead of wrapping
            // the subtraction.
            units.resize(units.size() >= 2 ? units.size() - 2 : 0);
            std::string text;
            size_t start = 0;
            // Runs one step past the last unit so that the final string, which has no null after
            // it any more, is also written out, without a "\0" behind it.
            for (size_t i = 0; i <= units.size(); ++i) {
                if (i < units.size() && units[i] != L'\0')
                    continue;
                text += Utf8(units.c_str() + start, i - start);
                if (i < units.size())
                    text += "\\0";
                start = i + 1;
            }
            return text;
        }
        default:
            return HexPairs(bytes);
    }
}

// Asks for the size first, with no buffer, then fetches the data. Another process may change the
// value between the two calls, so the fetch repeats until the buffer is large enough; other
// errors, such as a missing value, are returned as they are.
LONG ReadValue(HKEY key, const std::wstring& name, DWORD* type, std::vector<BYTE>* data) {
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name.c_str(), nullptr, type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (size > kMaxBytes)
            return ERROR_MORE_DATA;
        data->assign(size, 0);
        // A separate variable because the call overwrites it, with the bytes written or the size
        // needed; size still has to hold the buffer's real length for the comparison below.
        DWORD got = size;
        status = RegQueryValueExW(key, name.c_str(), nullptr, type, data->data(), &got);
        if (status == ERROR_SUCCESS) {
            data->resize(got);
            return status;
        }
        // When no larger size was reported, doubling plus 2 still makes progress from zero: 0
        // becomes 2, then 6. The cap checked at the top of the loop keeps this sum far below the
        // DWORD limit.
        size = got > size ? got : size * 2 + 2;  // changed meanwhile: ask again, larger
    }
    return status;
}

// The key's values as (name, type, data), in the registry's order.
LONG ReadValues(HKEY key, std::vector<std::pair<std::wstring, std::pair<DWORD, std::vector<BYTE>>>>* values) {
    DWORD nameUnits = 256;
    DWORD dataBytes = 256;
    for (DWORD index = 0;;) {
        std::wstring name(nameUnits + 1, L'\0');
        std::vector<BYTE> data(dataBytes);
        // On input the length counts the terminator; on success it comes back without it. Both
        // lengths are set again in each round because the call overwrites them.
        DWORD nameLength = nameUnits + 1;
        DWORD dataLength = dataBytes;
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, &name[0], &nameLength, nullptr, &type, data.data(), &dataLength);
        if (status == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        // The status does not tell whether the name or the data was too long, so both buffers
        // grow. Once either has reached the cap, ERROR_MORE_DATA falls through and is returned as
        // a failure.
        if (status == ERROR_MORE_DATA && nameUnits < kMaxBytes && dataBytes < kMaxBytes) {
            nameUnits *= 2;
            // The call may have reported the data size it needs; taking the larger of the two can
            // save several rounds of doubling.
            dataBytes = std::max(dataBytes * 2, dataLength);
            continue;  // the same index with larger buffers
        }
        if (status != ERROR_SUCCESS)
            return status;
        name.resize(nameLength);
        data.resize(dataLength);
        values->emplace_back(name, std::make_pair(type, data));
        // Moves on only after an entry has been stored, so a retry with larger buffers cannot skip
        // one.
        ++index;
    }
}

// Works like ReadValues, with the name as the one buffer to grow. Subkeys are appended, so entries
// already stored stay in the list if a later call fails; CmdRegQuery then discards the list.
LONG ReadSubkeys(HKEY key, std::vector<std::wstring>* subkeys) {
    DWORD nameUnits = 256;
    for (DWORD index = 0;;) {
        std::wstring name(nameUnits + 1, L'\0');
        DWORD nameLength = nameUnits + 1;
        const LONG status = RegEnumKeyExW(key, index, &name[0], &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (status == ERROR_MORE_DATA && nameUnits < kMaxBytes) {
            nameUnits *= 2;
            continue;
        }
        if (status != ERROR_SUCCESS)
            return status;
        name.resize(nameLength);
        subkeys->push_back(name);
        ++index;
    }
}

// Takes digits of either case without separators: "0aFF" gives the bytes 0x0A and 0xFF, while
// "abc" is refused for its odd length. Empty text is valid and means data of zero bytes. After a
// false return the vector may hold the pairs before the bad one, so it must not be used.
bool ParseHexPairs(const std::string& text, std::vector<BYTE>* bytes) {
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        int pair = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            pair = pair * 16 + digit;
        }
        bytes->push_back(static_cast<BYTE>(pair));
    }
    return true;
}

// Decimal, or hexadecimal after "0x"; at most `max`.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t* value) {
    // A bare "0x" is too short to count as hexadecimal; it is then checked as decimal and refused
    // because of the "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // strtoull would accept leading spaces and a sign, and turn "-1" into the largest value, so
    // anything but digits is refused before it is called.
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a new one. Comparing with the maximum is not enough for a QWORD: an
    // overflow returns the largest 64-bit value, which is within that limit.
    errno = 0;
    *value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    return errno == 0 && *value <= max;
}

// Appends rather than replaces, so that REG_MULTI_SZ can be built string by string. With two-byte
// units "ab" adds 6 bytes, and an empty text adds just the 2 bytes of a terminator.
void AppendUnits(const std::wstring& text, std::vector<BYTE>* bytes) {
    const BYTE* first = reinterpret_cast<const BYTE*>(text.c_str());
    bytes->insert(bytes->end(), first, first + (text.size() + 1) * sizeof(wchar_t));  // with its terminator
}

// The bytes RegSetValueExW gets for DATA given as text; false when the text does not fit the type.
bool EncodeData(DWORD type, const std::string& text, std::vector<BYTE>* bytes) {
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            AppendUnits(Wide(text), bytes);
            return true;
        case REG_DWORD:
        case REG_QWORD: {
            uint64_t value = 0;
            const size_t size = type == REG_DWORD ? 4 : 8;
            // The limit depends on the type: 4294967296 is refused for REG_DWORD and accepted for
            // REG_QWORD.
            if (!ParseUnsigned(text, type == REG_DWORD ? 0xFFFFFFFFull : ~0ull, &value))
                return false;
            bytes->resize(size);
            memcpy(bytes->data(), &value, size);  // little-endian, as the type says
            return true;
        }
        case REG_MULTI_SZ: {
            // Items separated by the two characters "\0"; the list ends with an empty string.
            size_t start = 0;
            // The condition does not change inside the loop, which ends at the break; it is there
            // to skip empty text, which would otherwise add an empty string before the list's end.
            // The text a\0b becomes "a", null, "b", null, and the append after the loop adds the
            // final null, so DataText gives a\0b again.
            while (!text.empty()) {
                const size_t split = text.find("\\0", start);
                // For the last item split is npos, and npos minus start is still longer than the
                // rest, so substr takes all that remains.
                AppendUnits(Wide(text.substr(start, split - start)), bytes);
                if (split == std::string::npos)
                    break;
                start = split + 2;
            }
            AppendUnits(std::wstring(), bytes);
            return true;
        }
        case REG_BINARY:
        case REG_NONE:
            return ParseHexPairs(text, bytes);
        default:
            return false;
    }
}

// The match is exact, unlike that of the root names: "reg_sz" is refused.
bool ParseType(const std::string& name, DWORD* type) {
    static const struct {
        const char* name;
        DWORD type;
    } kTypes[] = {
        {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_DWORD", REG_DWORD},
        {"REG_QWORD", REG_QWORD}, {"REG_BINARY", REG_BINARY},       {"REG_MULTI_SZ", REG_MULTI_SZ},
        {"REG_NONE", REG_NONE},
    };
    for (const auto& known : kTypes) {
        if (name == known.name) {
            *type = known.type;
            return true;
        }
    }
    return false;
}

// A missing key and a missing value give the same codes, so the caller has to know from its own
// call which one it was.
bool IsMissing(LONG status) {
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

}  // namespace

// With a value name it gives that value's type and data; an empty name means the key's default
// value. With the key alone it lists the values and then the direct subkeys, numbered from 0. The
// caller must have made sure that there is at least one argument.
bool CmdRegQuery(const Args& args, Result& result) {
    KeyPath path;
    if (!KeyArg(args[0], &path, result))
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(path.root, path.subkey.c_str(), 0, KEY_READ | kView, &key) != ERROR_SUCCESS)
        return result.Fail("no such key");
    if (args.size() > 1) {
        DWORD type = 0;
        std::vector<BYTE> data;
        const LONG status = ReadValue(key, Wide(args[1]), &type, &data);
        // Closed before the status is looked at, so that none of the returns below leaks the
        // handle.
        RegCloseKey(key);
        if (IsMissing(status))
            return result.Fail("no such value");
        if (status != ERROR_SUCCESS)
            return result.Fail(CodeText("RegQueryValueExW", status));
        result.Add("type", TypeName(type));
        result.Add("data", DataText(type, data));
        return true;
    }
    std::vector<std::pair<std::wstring, std::pair<DWORD, std::vector<BYTE>>>> values;
    std::vector<std::wstring> subkeys;
    // Both lists are read in full before anything is added to the result, so a failure halfway
    // leaves no partial listing there. The variable call follows along to name the function that
    // failed.
    LONG status = ReadValues(key, &values);
    const char* call = "RegEnumValueW";
    if (status == ERROR_SUCCESS) {
        status = ReadSubkeys(key, &subkeys);
        call = "RegEnumKeyExW";
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return result.Fail(CodeText(call, status));
    result.Add("count", std::to_string(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const std::wstring& name = values[i].first;
        const std::string index = std::to_string(i);
        result.Add("name." + index, name.empty() ? "(Default)" : Utf8(name.c_str(), name.size()));
        result.Add("type." + index, TypeName(values[i].second.first));
        result.Add("data." + index, DataText(values[i].second.first, values[i].second.second));
    }
    result.Add("subkeys", std::to_string(subkeys.size()));
    for (size_t i = 0; i < subkeys.size(); ++i)
        result.Add("subkey." + std::to_string(i), Utf8(subkeys[i].c_str(), subkeys[i].size()));
    return true;
}

// Takes key, value name, type and data, and reads all four without checking the count. Type and
// data are parsed before the registry is touched, so bad input does not leave a new empty key
// behind.
bool CmdRegSet(const Args& args, Result& result) {
    KeyPath path;
    if (!KeyArg(args[0], &path, result))
        return false;
    DWORD type = 0;
    if (!ParseType(args[2], &type))
        return result.Fail("unknown type: " + args[2]);
    std::vector<BYTE> data;
    if (!EncodeData(type, args[3], &data))
        return result.Fail("not " + args[2] + " data: " + args[3]);
    HKEY key = nullptr;
    // Opens the key if it exists and otherwise creates it with any missing parents, so no reg
    // create command is needed first.
    LONG status =
        RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return result.Fail(CodeText("RegCreateKeyExW", status));
    // The size is in bytes and, for the string types, includes the terminators that EncodeData
    // appended.
    status = RegSetValueExW(key, Wide(args[1]).c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return result.Fail(CodeText("RegSetValueExW", status));
    return true;
}

// An existing key is a success too and keeps its contents; "created" tells the two cases apart.
bool CmdRegCreate(const Args& args, Result& result) {
    KeyPath path;
    if (!KeyArg(args[0], &path, result))
        return false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG status = RegCreateKeyExW(path.root, path.subkey.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | kView, nullptr,
                                        &key, &disposition);
    if (status != ERROR_SUCCESS)
        return result.Fail(CodeText("RegCreateKeyExW", status));
    RegCloseKey(key);
    result.Add("created", Flag(disposition == REG_CREATED_NEW_KEY));
    return true;
}

// Deleting what is not there succeeds: a test clears its keys before and after it runs.
bool CmdRegDelete(const Args& args, Result& result) {
    KeyPath path;
    if (!KeyArg(args[0], &path, result))
        return false;
    const bool wholeKey = args.size() < 2;
    if (wholeKey && path.subkey.empty())
        return result.Fail("refusing to delete a root key: " + args[0]);
    // Emptying a key through its handle needs the right to list its subkeys, to read it and to
    // remove its values, besides DELETE. Removing one value needs KEY_SET_VALUE alone.
    const REGSAM access = wholeKey ? DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE : KEY_SET_VALUE;
    HKEY key = nullptr;
    LONG status = RegOpenKeyExW(path.root, path.subkey.c_str(), 0, access | kView, &key);
    const char* call = "RegOpenKeyExW";
    if (status == ERROR_SUCCESS) {
        if (wholeKey) {
            // RegDeleteTreeW opens what it deletes without a view flag, so it is given the opened key
            // and the key itself goes through RegDeleteKeyExW, which takes one.
            status = RegDeleteTreeW(key, nullptr);
            call = "RegDeleteTreeW";
            // With a null subkey RegDeleteTreeW removes the contents and leaves the key itself.
            // That has to come first, because RegDeleteKeyExW refuses a key that still has
            // subkeys.
            if (status == ERROR_SUCCESS) {
                // The handle is still open here; Windows marks the key as deleted and drops it
                // when the last handle closes, which is why the close below follows both branches.
                status = RegDeleteKeyExW(path.root, path.subkey.c_str(), kView, 0);
                call = "RegDeleteKeyExW";
            }
        } else {
            status = RegDeleteValueW(key, Wide(args[1]).c_str());
            call = "RegDeleteValueW";
        }
        RegCloseKey(key);
    }
    // Reached with a missing key from the open as well as with a missing value from
    // RegDeleteValueW; both report "existed" as 0.
    if (IsMissing(status)) {
        result.Add("existed", "0");
        return true;
    }
    if (status != ERROR_SUCCESS)
        return result.Fail(CodeText(call, status));
    result.Add("existed", "1");
    return true;
}

}  // namespace tarvik_probe
