#pragma once
// The per-user settings of the main window: the eight attribute check boxes and the browse dialog's
// last selection, kept under HKEY_CURRENT_USER. The key, the value names, the texts and the reading
// and writing rules are the program's stored format and must not change.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/registry.h"

namespace tarvik {

constexpr char kSettingsKey[] = "Software\\Tarvik\\TarvikAttributes";
constexpr char kSettingsSection[] = "Main";
constexpr char kFormVersionValue[] = "FormVersion";
constexpr int kSettingsVersion = 0;

// One stored property of the window.
struct StoredProperty {
    std::string valueName;
    std::function<std::string()> get;               // the control's value as stored text
    std::function<void(const std::string&)> apply;  // sets the control from stored text
    // Where not empty: the text that is written only over a value stored already, so that a store
    // which never had the property (every store of a user who never used it) gets no value of it.
    std::string writtenOnlyOver;
};

// A check box stored as "True"/"False". Stored text equal to "False", else "True", ignoring case, sets
// the box; any other text leaves it alone.
StoredProperty CheckBoxProperty(std::string valueName, std::function<bool()> get, std::function<void(bool)> set);

// A check box's "as it is" state, stored as "True"/"False" by the same rules, in a value of its own
// beside the box's "_Checked" one, which keeps the checked state it comes back to. "False" is written
// only over a stored value.
StoredProperty AsItIsProperty(std::string valueName, std::function<bool()> get, std::function<void(bool)> set);

// What the main window offers to the settings. The setters are the controls' ordinary setters: a
// check box whose state changes fires its click handler, and the selection goes through
// BrowseSelection::Set.
class SettingsWindow {
  public:
    virtual ~SettingsWindow() = default;
    virtual std::string Selection() const = 0;
    virtual void SetSelection(const std::string& text) = 0;
    virtual bool IsChecked(ControlId box) const = 0;
    virtual void SetChecked(ControlId box, bool checked) = 0;
    // The box's "as it is" state; leaving it gives the box back its checked state.
    virtual bool IsAsItIs(ControlId box) const = 0;
    virtual void SetAsItIs(ControlId box, bool asItIs) = 0;
};

// The stored properties of the main window, in the order they are read and written: the nine of
// the stored format (the selection, the eight boxes' checked states), then the eight "as it is"
// states, read after the checked states they lie over.
std::vector<StoredProperty> MainWindowProperties(SettingsWindow& window);

// Characters below 33 removed from both ends, compared as unsigned bytes.
std::string TrimControls(const std::string& text);

// "FormVersion" as stored: a decimal integer with an optional sign, else 0.
int ParseSettingsVersion(const std::string& text);

class StoredSettings {
  public:
    StoredSettings(Registry& registry, std::vector<StoredProperty> properties);

    // Applies what is stored. Only a failure to read "FormVersion" escapes, as RegistryError; the
    // settings then count as unread, so nothing is written back in this run.
    void RestoreSettings();
    // Writes all values, if the settings were read in this run. Throws RegistryError at the first
    // failure; the values written before it stay.
    void SaveSettings();

    // First show of the window: restores, reports a restore error through `reportError`, and runs
    // the window's own show handler in any case.
    void OnShow(const std::function<void(const std::exception&)>& reportError, const std::function<void()>& formShow);
    // The window is asked whether it may close, and when it is destroyed: each saves unless a save
    // of this run has succeeded, so a save that failed at the close query is tried again at the
    // end. Save errors propagate to the caller.
    void OnCloseQuery();
    void OnDestroy();

    bool SettingsRead() const { return read_; }
    bool SettingsSaved() const { return saved_; }

  private:
    Registry& registry_;
    std::vector<StoredProperty> properties_;
    bool read_ = false;
    bool saved_ = false;
};

}  // namespace tarvik
