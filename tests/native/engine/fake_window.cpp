/*
 * Turns each call on the window or a button into a line of text in one shared log, so the order
 * across both can be compared. A button holds the log by reference, so the log must outlive it.
 */
#include "engine/fake_window.h"

#include <utility>

namespace tarvik::fakes {

FakeButton::FakeButton(EventLog& log, std::string name, int tag, std::string caption)
    : caption(std::move(caption)), log_(log), name_(std::move(name)), tag_(tag) {}

void FakeButton::SetCaption(const std::string& text) {
    caption = text;
    log_.push_back(name_ + ":caption:" + text);
}

void FakeWindow::ShowStatus(const std::string& text) {
    log.push_back("status:" + text);
}

void FakeWindow::RepaintNow() {
    log.push_back("repaint");
}

void FakeWindow::Pump() {
    log.push_back("pump");
    // Logged and counted before the hook runs, so whatever the hook causes comes after "pump".
    const int index = ++pumps;
    if (onPump)
        onPump(index);
}

void FakeWindow::SetIdleCursor() {
    log.push_back("cursor:idle");
}

void FakeWindow::SetRunCaption(const std::string& caption) {
    log.push_back("caption:" + caption);
    // Set directly, as SetCaption would log a second event for the one change.
    if (runButton)
        runButton->caption = caption;
}

void FakeWindow::SetBusyCursor() {
    log.push_back("cursor:busy");
}

void FakeWindow::ShowInformation(const std::string& text, const std::string& caption) {
    log.push_back("info:" + caption + ":" + text);
}

void FakeWindow::FocusPathField() {
    log.push_back("focus");
}

void FakeWindow::PlayClickSound() {
    log.push_back("sound");
}

void FakeWindow::ShowStatusDetails(const std::string& details, DetailsKind kind) {
    log.push_back("details:" + details);
    // The logged text leaves the kind out, so tests read it here.
    detailsKind = kind;
}

}  // namespace tarvik::fakes
