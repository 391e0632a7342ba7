#include "app/shell_verb.h"

namespace tarvik {
namespace {

constexpr char kMenuText[] = "&TarvikAttributes";

struct VerbKey {
    const char* path;
    bool isCommand;  // holds the command line rather than the menu text
};

// Each verb key before its Command subkey, folders before drives.
constexpr VerbKey kVerbKeys[] = {
    {"Folder\\Shell\\TarvikAttributes", false},
    {"Folder\\Shell\\TarvikAttributes\\Command", true},
    {"Drive\\Shell\\TarvikAttributes", false},
    {"Drive\\Shell\\TarvikAttributes\\Command", true},
};

}  // namespace

std::string ShellVerbCommand(const std::string& exePath) {
    return "\"" + exePath + "\" \"%1\"";
}

void RegisterShellVerbs(Registry& registry, const std::string& exePath) {
    // Without the program's whole path any command would start nothing, or something else: the
    // entry is left as an earlier start wrote it.
    if (exePath.empty())
        return;
    const std::string command = ShellVerbCommand(exePath);
    for (const VerbKey& verb : kVerbKeys) {
        // Whether the key could be opened is deliberately not checked: without write access there is no
        // key, the write below fails, and that failure is the one the user is told about.
        const RegistryKey key =
            RegistryKey::OpenOrCreate(registry, RegistryRoot::kClassesRoot, verb.path, KeyAccess::kAll);
        key.WriteText("", verb.isCommand ? command : kMenuText);
    }
}

}  // namespace tarvik
