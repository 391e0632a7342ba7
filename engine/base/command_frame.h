#pragma once
// The start and the end every command shares, the undo's included: the status line, the cursor and
// the stop flag the user sets with Cancel.

#include <string>

#include "engine/base/file_system.h"
#include "engine/base/window_ops.h"

namespace tarvik {

class CommandFrame {
  public:
    // `stopRequested`: the engine's own flag, which the window sets while a command pumps; read afresh
    // at each use.
    CommandFrame(FileSystem& fileSystem, CommandWindow& window, bool& stopRequested)
        : fs_(fileSystem), window_(window), stopRequested_(stopRequested) {}
    CommandFrame(const CommandFrame&) = delete;
    CommandFrame& operator=(const CommandFrame&) = delete;

    // The start of a command's work: an empty status line, the busy cursor, no stop left over, and the
    // file system told.
    void Start();
    // The end of a command: its status text, the details of what it could not do, the idle cursor.
    void Finish(const std::string& status, const std::string& details, DetailsKind kind);
    bool StopRequested() const { return stopRequested_; }

  private:
    FileSystem& fs_;
    CommandWindow& window_;
    bool& stopRequested_;
};

}  // namespace tarvik
