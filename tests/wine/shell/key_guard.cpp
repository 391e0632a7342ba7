// key_guard: takes the write access to a registry key away, or gives it back, for the Wine test of the
// Explorer command (a key the program cannot write to).
//
//   key_guard deny-writes KEY   only reading is left to everyone: no values set, no subkeys made
//   key_guard allow-all KEY     everyone may do anything, so that the test can delete the key again
//
// KEY starts with HKCR\ or HKCU\. Prints "ok=1", or "ok=0" and "error=TEXT"; "missing=1" when the key
// does not exist (allow-all then succeeds: there is nothing to give back). Exit code 0 on success, 1 on
// failure, 2 for a wrong command line.

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include <cstdio>
#include <string>

#include "tests/wine/programs/line_output.h"

namespace {

using tarvik_test::PrintLine;

// Protected ("P"), so that nothing inherited from the parent key grants more than these.
constexpr char kReadOnly[] = "D:P(A;;KR;;;WD)";
constexpr char kFullAccess[] = "D:P(A;;KA;;;WD)";

int Fail(const std::string& what, LONG error) {
    PrintLine("ok", "0");
    PrintLine("error", what + " failed, error " + std::to_string(error));
    return 1;
}

bool SplitKey(const std::string& key, HKEY* root, std::string* path) {
    const std::string::size_type slash = key.find('\\');
    if (slash == std::string::npos)
        return false;
    const std::string rootName = key.substr(0, slash);
    if (rootName == "HKCR")
        *root = HKEY_CLASSES_ROOT;
    else if (rootName == "HKCU")
        *root = HKEY_CURRENT_USER;
    else
        return false;
    *path = key.substr(slash + 1);
    return !path->empty();
}

int SetAccess(const std::string& key, bool writable) {
    HKEY root = nullptr;
    std::string path;
    if (!SplitKey(key, &root, &path)) {
        fprintf(stderr, "key_guard: KEY must start with HKCR\\ or HKCU\\\n");
        return 2;
    }
    HKEY opened = nullptr;
    // The owner may always rewrite the access list, whatever the list grants.
    const LONG opening = RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC | READ_CONTROL, &opened);
    if (opening == ERROR_FILE_NOT_FOUND) {
        if (!writable)
            return Fail("RegOpenKeyExA", opening);
        PrintLine("ok", "1");
        PrintLine("missing", "1");
        return 0;
    }
    if (opening != ERROR_SUCCESS)
        return Fail("RegOpenKeyExA", opening);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(writable ? kFullAccess : kReadOnly, SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        const LONG error = static_cast<LONG>(GetLastError());
        RegCloseKey(opened);  // a failed close changes nothing about the failure reported
        return Fail("ConvertStringSecurityDescriptorToSecurityDescriptorA", error);
    }
    const LONG setting = RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);  // returns the block on failure; nothing more could be done with it
    RegCloseKey(opened);    // the access list is set or not whatever the close answers
    if (setting != ERROR_SUCCESS)
        return Fail("RegSetKeySecurity", setting);
    PrintLine("ok", "1");
    PrintLine("missing", "0");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        const std::string command = argv[1];
        if (command == "deny-writes")
            return SetAccess(argv[2], false);
        if (command == "allow-all")
            return SetAccess(argv[2], true);
    }
    fprintf(stderr, "usage: key_guard deny-writes|allow-all KEY\n");
    return 2;
}
