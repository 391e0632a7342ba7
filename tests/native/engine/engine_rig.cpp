/*
 * Builds fake file trees from indented text and spells out the event lists the engine should leave
 * in the window's log. BuildTree adds one entry per line, and BuildStopTree uses it for one fixed
 * tree. Handled, ShownOnly and Completion give short runs of events, which StopTreeLog joins in
 * the order of a stopped walk through that tree.
 */
#include "engine/engine_rig.h"

#include <optional>
#include <sstream>

namespace tarvik::fakes {

std::string OtherInstance::EndStatus() const {
    // The test runs before the decrement, so the unsigned index cannot wrap below zero. A bare
    // "status:" event is passed over, so the newest status that has text is returned.
    for (size_t i = window.log.size(); i-- > 0;) {
        if (window.log[i].rfind("status:", 0) == 0 && window.log[i].size() > 7)
            return window.log[i].substr(7);
    }
    return "";
}

std::vector<std::string> BuildTree(FakeFileSystem& fs, const std::string& lines) {
    std::vector<std::string> added;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        const size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos)
            continue;
        const size_t end = line.find_last_not_of(" \t");
        line = line.substr(begin, end - begin + 1);

        std::string path = line;
        std::optional<uint32_t> attributes;
        const size_t bar = line.find('|');
        if (bar != std::string::npos) {
            path = line.substr(0, bar);
            // Only the digits after the bar are read, as hex: "C:\x.txt|21" gives 0x21. The
            // fallback defaults apply only when there is no bar.
            attributes = static_cast<uint32_t>(std::stoul(line.substr(bar + 1), nullptr, 16));
        }
        if (path.back() == '\\') {
            path.pop_back();
            fs.AddFolder(path, attributes.value_or(kAttrDirectory));
        } else {
            fs.AddFile(path, attributes.value_or(kAttrArchive));
        }
        // Lines must name a folder before its contents, because the file system throws when the
        // parent is missing; only a drive root is created on demand.
        added.push_back(path);
    }
    return added;
}

EventLog Handled(const std::string& path, uint32_t value) {
    return {"status:  " + path, "set:" + path + "=" + std::to_string(value), "repaint", "pump"};
}

EventLog ShownOnly(const std::string& path) {
    return {"status:  " + path, "repaint", "pump"};
}

EventLog Completion() {
    return {"status:  Attributes operation is done.", "repaint", "cursor:idle"};
}

void BuildStopTree(FakeFileSystem& fs) {
    BuildTree(fs, R"(
        C:\Top\
        C:\Top\a\
        C:\Top\a\a1\
        C:\Top\a\a1\f\
        C:\Top\a\a1\f\s1.txt
        C:\Top\a\a1\f\s2.txt
        C:\Top\a\.skip
        C:\Top\a\a2\
        C:\Top\a\a2\y.txt
        C:\Top\a\a3.txt
        C:\Top\b\
        C:\Top\b\x.txt
        C:\Top\c.txt
    )");
}

EventLog StopTreeLog(const EventLog& inStopPump, uint32_t dirAttr, uint32_t fileAttr) {
    const EventLog stopping = {"cursor:idle", "caption:&Run"};
    return Join(Handled(R"(C:\Top\a)", dirAttr), Handled(R"(C:\Top\a\a1)", dirAttr),
                Handled(R"(C:\Top\a\a1\f)", dirAttr), Handled(R"(C:\Top\a\a1\f\s1.txt)", fileAttr), inStopPump,
                stopping,                                      // level 3 returns at once; level 2 has nothing left
                Handled(R"(C:\Top\a\a2)", dirAttr), stopping,  // level 1: past .skip, one more entry
                Handled(R"(C:\Top\b)", dirAttr), stopping);    // level 0: one more entry
}

}  // namespace tarvik::fakes
