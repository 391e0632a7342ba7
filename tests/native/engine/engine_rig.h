#pragma once
// What the engine tests share: an engine wired to the fakes, a compact way to describe a tree, and the
// events one handled entry produces.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/attribute_engine.h"
#include "engine/fake_file_system.h"
#include "engine/fake_journal_store.h"
#include "engine/fake_window.h"

namespace tarvik::fakes {

struct EngineRig {
    EngineRig() {
        fs.AttachLog(&window.log);
        window.runButton = &run;
    }

    FakeFileSystem fs;
    FakeWindow window;
    FakeJournalStore journals;
    AttributeEngine engine{fs, window, journals};
    FakeButton run{window.log, "BtnRun", 0, "&Run"};
    FakeButton one{window.log, "BtnOne", 1, "Apply"};
};

// Another instance of the program, started now on the same file system and journals: a window, buttons
// and an engine of its own.
struct OtherInstance {
    OtherInstance(FakeFileSystem& fs, FakeJournalStore& journals) : engine(fs, window, journals) {
        window.runButton = &run;
    }

    std::optional<UndoOffer> Offer() const { return window.offers.empty() ? std::nullopt : window.offers.back(); }
    // The status text the last command ended with.
    std::string EndStatus() const;

    FakeWindow window;
    AttributeEngine engine;
    FakeButton run{window.log, "BtnRun", 0, "Run"};
    FakeButton one{window.log, "BtnOne", 1, "Apply"};
    FakeButton undo{window.log, "BtnUndo", 2, Text(TextId::kMainUndoCaption)};
};

// Adds one entry per line, in order: a line ending in "\" is a folder, any other a file; "|<hex>" after
// the path gives its attributes (default: folders 0x10, files 0x20). Returns the paths added, in order.
std::vector<std::string> BuildTree(FakeFileSystem& fs, const std::string& lines);

// The events of an entry the walk handles: its status line, its attribute change, the repaint, the pump.
EventLog Handled(const std::string& path, uint32_t value);
// The same for an entry left as it is: its attributes could not be read, or it has its value already.
EventLog ShownOnly(const std::string& path);

inline void AppendTo(EventLog& log, const std::string& event) {
    log.push_back(event);
}
inline void AppendTo(EventLog& log, const char* event) {
    log.push_back(event);
}
inline void AppendTo(EventLog& log, const EventLog& events) {
    log.insert(log.end(), events.begin(), events.end());
}

// Join(Handled(...), "cursor:idle", someLog, ...): events and runs of events in one list.
template <typename... Parts>
EventLog Join(const Parts&... parts) {
    EventLog log;
    (AppendTo(log, parts), ...);
    return log;
}

// Completion of a command: the done text, its repaint, the idle cursor.
EventLog Completion();

// A tree for stopping three levels below the top of a walk of "C:\Top\*.*":
//   level 0: a\ (entered), b\ (holds x.txt), c.txt
//   level 1 (a\): a1\ (entered), .skip, a2\ (holds y.txt), a3.txt
//   level 2 (a\a1\): f\ (entered), then nothing
//   level 3 (a\a1\f\): s1.txt (the stop comes in its pump), s2.txt
void BuildStopTree(FakeFileSystem& fs);
// The walk's events when the stop arrives in s1.txt's pump; `inStopPump` is what that pump logs itself.
EventLog StopTreeLog(const EventLog& inStopPump, uint32_t dirAttr, uint32_t fileAttr);
// Pump number of s1.txt in that walk.
constexpr int kStopTreeStopPump = 4;

}  // namespace tarvik::fakes
