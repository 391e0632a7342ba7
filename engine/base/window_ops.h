#pragma once
// What the walk and the run command need of the main window, so both run without a window system.

#include <optional>
#include <string>

#include "engine/base/attributes.h"

namespace tarvik {

class WalkWindow {
  public:
    virtual ~WalkWindow() = default;
    virtual void ShowStatus(const std::string& text) = 0;  // the status line's caption; drops its details
    virtual void RepaintNow() = 0;                         // repaint the main window at once (UpdateWindow)
    virtual void Pump() = 0;           // dispatch every waiting message, return when the queue is empty
    virtual void SetIdleCursor() = 0;  // application cursor back to the default
    // The visible Run button's caption: "Cancel" while a Run is going, whichever button started it.
    virtual void SetRunCaption(const std::string& caption) = 0;
};

// The command an undo would take back: the path it was given, as typed, and when it ran (local time,
// "2024-05-01 14:03:59"). Both are empty for a journal of a later version, which this one cannot read.
struct UndoOffer {
    std::string path;
    std::string time;
    bool justThisOne = false;  // "just this one" rather than a Run
    bool operator==(const UndoOffer& other) const = default;
};

// What the details of a status text tell: the box that shows them and the line's hint say so.
enum class DetailsKind {
    kNotChanged,  // the entries a command could not change, and why
    kUndo,        // what an undo did and what it left
};

class CommandWindow : public WalkWindow {
  public:
    virtual std::string PathText() = 0;  // the path field, exactly as typed
    virtual AttributeBoxes CheckStates() = 0;
    virtual void SetBusyCursor() = 0;
    // Modal information box with a single OK button; returns when it is closed.
    virtual void ShowInformation(const std::string& text, const std::string& caption) = 0;
    virtual void FocusPathField() = 0;
    virtual void PlayClickSound() = 0;
    // More about the status line's present text, for the user to read on request: which entries could
    // not be changed, and why. Lasts until the next ShowStatus.
    virtual void ShowStatusDetails(const std::string& details, DetailsKind kind) = 0;
    // What Undo would take back now; nothing while a command runs or when there is nothing to undo.
    virtual void OfferUndo(const std::optional<UndoOffer>& offer) = 0;
    // Has screen readers read out the status text just shown, which ends a command; never called for
    // the paths a walk shows.
    virtual void AnnounceStatus() {}
};

// The clicked button as the run command sees it.
class CommandButton {
  public:
    virtual ~CommandButton() = default;
    virtual int Tag() const = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

}  // namespace tarvik
