#pragma once
// A main window and buttons without a window system. Everything the engine does to them lands in one
// ordered event log, so a test states a whole command as the list of events it expects. The Pump hook
// stands for the messages a user produces while a walk runs: clicks, edits, toggled boxes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/attributes.h"
#include "engine/base/window_ops.h"

namespace tarvik::fakes {

using EventLog = std::vector<std::string>;

// Caption changes are logged as "<name>:caption:<text>".
class FakeButton : public CommandButton {
  public:
    FakeButton(EventLog& log, std::string name, int tag, std::string caption);

    int Tag() const override { return tag_; }
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override;

    // Public so the window can reset it the way the real form does, without going through the log.
    std::string caption;

  private:
    EventLog& log_;
    std::string name_;
    int tag_;
};

// Events: "status:<text>", "repaint", "pump", "cursor:busy", "cursor:idle", "caption:<text>" (SetRunCaption),
// "info:<caption>:<text>", "focus", "sound", "details:<text>". The undo offers are kept apart, in `offers`.
class FakeWindow : public CommandWindow {
  public:
    void ShowStatus(const std::string& text) override;
    void RepaintNow() override;
    void Pump() override;
    void SetIdleCursor() override;
    void SetRunCaption(const std::string& caption) override;
    std::string PathText() override { return path; }
    AttributeBoxes CheckStates() override { return boxes; }
    void SetBusyCursor() override;
    void ShowInformation(const std::string& text, const std::string& caption) override;
    void FocusPathField() override;
    void PlayClickSound() override;
    void ShowStatusDetails(const std::string& details, DetailsKind kind) override;
    DetailsKind detailsKind = DetailsKind::kNotChanged;  // of the last details shown
    void OfferUndo(const std::optional<UndoOffer>& offer) override { offers.push_back(offer); }

    EventLog log;
    std::string path;
    AttributeBoxes boxes;
    // The visible Run button, whose caption SetRunCaption sets; may stay null.
    FakeButton* runButton = nullptr;
    // Runs at the end of every Pump with the pump's number, counting from 1.
    std::function<void(int)> onPump;
    int pumps = 0;
    // Every offer made, in order; the last one stands.
    std::vector<std::optional<UndoOffer>> offers;
};

}  // namespace tarvik::fakes
