#include "look/controls/hover_tracker.h"

#include "look/controls/flat_hint.h"
#include "look/window/window_dpi.h"

namespace tarvik {

void HoverTracker::Track(HWND control) const {
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, control, HOVER_DEFAULT};
    if (hint_)
        track.dwFlags |= TME_HOVER;
    TrackMouseEvent(&track);
}

void HoverTracker::ShowHint(HWND control) const {
    // Not over a window that a modal one has disabled meanwhile.
    if (hint_ && !hintText_.empty() && IsWindowEnabled(GetAncestor(control, GA_ROOT)))
        hint_->ShowFor(hintText_, WindowDpi(control));
}

void HoverTracker::HideHint() const {
    if (hint_)
        hint_->Hide();
}

void HoverTracker::EndHintWait(HWND control) const {
    if (!hint_)
        return;
    hint_->Hide();
    TRACKMOUSEEVENT cancel = {sizeof(cancel), TME_CANCEL | TME_HOVER, control, 0};
    TrackMouseEvent(&cancel);
}

}  // namespace tarvik
