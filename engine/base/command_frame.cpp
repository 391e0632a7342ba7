#include "engine/base/command_frame.h"

namespace tarvik {

void CommandFrame::Start() {
    window_.ShowStatus("");
    window_.RepaintNow();
    window_.SetBusyCursor();
    stopRequested_ = false;
    fs_.BeginCommand();
}

void CommandFrame::Finish(const std::string& status, const std::string& details, DetailsKind kind) {
    window_.ShowStatus(status);
    window_.AnnounceStatus();
    if (!details.empty())
        window_.ShowStatusDetails(details, kind);
    window_.RepaintNow();
    window_.SetIdleCursor();
    stopRequested_ = false;
}

}  // namespace tarvik
