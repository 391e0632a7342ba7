#pragma once
// The attribute pair, the recursive walk and the Run / Cancel / "just this one" command.
//
// Everything runs on the GUI thread. The walk pumps the message queue after every entry, so
// BtnRunClick can run again nested inside a walk that an earlier call started: a click on the button
// now captioned "Cancel" sets StopRequested, "just this one" recomputes the pair, another Run starts a
// second walk inside the first. The fields are therefore read afresh at each use.

#include <cstdint>
#include <string>

#include "engine/file_system.h"
#include "engine/window_ops.h"

namespace tarvik {

extern const char kCancelCaption[];     // "Cancel"
extern const char kRunCaption[];        // "Run"
extern const char kDoneStatus[];        // "  Attributes operation is done."
extern const char kEmptyPathMessage[];  // "You must chose a directory first."
extern const char kEmptyPathCaption[];  // "Information"

class AttributeEngine {
  public:
    AttributeEngine(FileSystem& fileSystem, CommandWindow& window) : fs_(fileSystem), window_(window) {}

    // Tag 0: run recursively, or cancel the running walk when the caption reads "Cancel".
    // Tag 1: the path itself only.
    void BtnRunClick(CommandButton& sender);

    // Gives the pair to everything `pattern` matches and to everything below each match.
    void SetTreeAttributes(const std::string& pattern);

    void ComputePair();

    uint32_t FileAttr = 0;
    uint32_t DirAttr = 0;
    bool StopRequested = false;

  private:
    void SetEntryAttributes(const std::string& path, std::optional<uint32_t> current);
    void Complete();

    FileSystem& fs_;
    CommandWindow& window_;
};

}  // namespace tarvik
