/*
 * Restores the window's settings from the per-user key at first show and writes them back at
 * close, through a list of properties that pair a value name with a getter and a setter. A restore
 * has to complete before a save does anything: read_ gates the save, and saved_ keeps the destroy
 * step from repeating one that succeeded at the close query. Property text is trimmed in both
 * directions, and a control's current text stands in for a value that is not stored.
 */
#include "app/stored_settings.h"

#include <climits>
#include <optional>
#include <utility>

namespace tarvik {
namespace {

constexpr char kTrue[] = "True";
constexpr char kFalse[] = "False";

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const auto lowerX = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const auto lowerY = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (lowerX != lowerY) {
            return false;
        }
    }
    // The loop also ends when one text is a prefix of the other: "Tru" against "True" stops at i =
    // 3 with 'e' left over, so they differ.
    return i == a.size() && b[i] == '\0';
}

// A missing section or value gives the default; type and read errors throw.
std::string ReadText(const RegistryKey& section, const std::string& name, const std::string& fallback) {
    if (!section.IsOpen()) {
        return fallback;
    }
    std::optional<std::string> text = section.ReadText(name);
    // Only an absent value takes the fallback; one stored as empty text is returned empty.
    return text ? *std::move(text) : fallback;
}

// Whether the section holds the value at all; one that cannot be read is there to be written over.
bool IsStored(const RegistryKey& section, const std::string& name) {
    try {
        return section.ReadText(name).has_value();
    } catch (const std::exception&) {
        return true;
    }
}

struct StoredBox {
    const char* valueName;
    ControlId box;
};

}  // namespace

std::string TrimControls(const std::string& text) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would be
    // trimmed as well.
    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 33; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isControl(text[begin])) {
        ++begin;
    }
    // Stopping at `begin` makes text of nothing but control characters come out empty.
    while (end > begin && isControl(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

int ParseSettingsVersion(const std::string& text) {
    const std::string trimmed = TrimControls(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
        negative = trimmed[i] == '-';
        ++i;
    }
    // Empty text and a lone sign both end here.
    if (i == trimmed.size()) {
        return 0;
    }
    long long value = 0;
    for (; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
        // One above INT_MAX is let through because the sign is applied later: "-2147483648" is
        // valid. Checking after each digit also keeps `value` far from overflowing, however long
        // the text is.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return 0;
        }
    }
    value = negative ? -value : value;
    // Catches the one value the loop let through without a minus: "2147483648" gives 0.
    if (value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

StoredProperty CheckBoxProperty(std::string valueName, std::function<bool()> get, std::function<void(bool)> set) {
    StoredProperty property;
    property.valueName = std::move(valueName);
    property.get = [get]() { return std::string(get() ? kTrue : kFalse); };
    property.apply = [set](const std::string& text) {
        if (EqualsIgnoringCase(text, kFalse)) {
            set(false);
        } else if (EqualsIgnoringCase(text, kTrue)) {
            set(true);
        }
    };
    return property;
}

StoredProperty AsItIsProperty(std::string valueName, std::function<bool()> get, std::function<void(bool)> set) {
    StoredProperty property = CheckBoxProperty(std::move(valueName), std::move(get), std::move(set));
    property.writtenOnlyOver = kFalse;
    return property;
}

std::vector<StoredProperty> MainWindowProperties(SettingsWindow& window) {
    // Sorted by name, as the stored format has always listed them.
    static constexpr StoredBox kBoxes[] = {
        {"faArchiveD_Checked", kIdFaArchiveD},   {"faArchiveF_Checked", kIdFaArchiveF},
        {"faHiddenD_Checked", kIdFaHiddenD},     {"faHiddenF_Checked", kIdFaHiddenF},
        {"faReadOnlyD_Checked", kIdFaReadOnlyD}, {"faReadOnlyF_Checked", kIdFaReadOnlyF},
        {"faSysFileD_Checked", kIdFaSysFileD},   {"faSysFileF_Checked", kIdFaSysFileF},
    };

    static constexpr StoredBox kAsItIs[] = {
        {"faArchiveD_AsItIs", kIdFaArchiveD},   {"faArchiveF_AsItIs", kIdFaArchiveF},
        {"faHiddenD_AsItIs", kIdFaHiddenD},     {"faHiddenF_AsItIs", kIdFaHiddenF},
        {"faReadOnlyD_AsItIs", kIdFaReadOnlyD}, {"faReadOnlyF_AsItIs", kIdFaReadOnlyF},
        {"faSysFileD_AsItIs", kIdFaSysFileD},   {"faSysFileF_AsItIs", kIdFaSysFileF},
    };

    // The closures hold `window` by reference, so it must outlive the returned list and any
    // StoredSettings built from it.
    std::vector<StoredProperty> properties;
    properties.push_back({"BrowseFolderDlg_Selection", [&window]() { return window.Selection(); },
                          [&window](const std::string& text) { window.SetSelection(text); }, ""});
    for (const StoredBox& entry : kBoxes) {
        const ControlId box = entry.box;
        properties.push_back(CheckBoxProperty(
            entry.valueName, [&window, box]() { return window.IsChecked(box); },
            [&window, box](bool checked) { window.SetChecked(box, checked); }));
    }
    for (const StoredBox& entry : kAsItIs) {
        const ControlId box = entry.box;
        properties.push_back(AsItIsProperty(
            entry.valueName, [&window, box]() { return window.IsAsItIs(box); },
            [&window, box](bool asItIs) { window.SetAsItIs(box, asItIs); }));
    }
    return properties;
}

StoredSettings::StoredSettings(Registry& registry, std::vector<StoredProperty> properties)
    : registry_(registry), properties_(std::move(properties)) {}

void StoredSettings::RestoreSettings() {
    // A save made before this restore no longer counts, so the next close saves again.
    saved_ = false;
    // Created, not just opened, so the key exists after the first start even if nothing is ever
    // written. A key that can be neither opened nor created reads as holding nothing; the save at
    // the end then reports it.
    const RegistryKey settings =
        RegistryKey::OpenOrCreate(registry_, RegistryRoot::kCurrentUser, kSettingsKey, KeyAccess::kReadWrite);
    // Opened without creating it: a missing section is a key that is not open, for which ReadText
    // returns the fallbacks.
    const RegistryKey section = settings.OpenExistingSubKey(kSettingsSection, KeyAccess::kRead);

    // Stays outside the try below on purpose: a type or read error here leaves the function before
    // read_ is set, which blocks later saves.
    const int version = ParseSettingsVersion(ReadText(section, kFormVersionValue, std::to_string(kSettingsVersion)));
    // Malformed version text parses as 0 and passes, so with the current version 0 only a negative
    // one, such as "-1", skips the properties. The settings still count as read then, and the next
    // save replaces them.
    if (version >= kSettingsVersion) {
        for (const StoredProperty& property : properties_) {
            // One bad value must not cost the others: that control simply keeps what it has.
            try {
                // For a missing value the control's own text is applied back to it: an unchecked
                // box yields "False" and is set to false again.
                property.apply(TrimControls(ReadText(section, property.valueName, property.get())));
            } catch (const std::exception&) {
            }
        }
    }
    read_ = true;
}

void StoredSettings::SaveSettings() {
    // Settings not read in this run are never overwritten.
    if (!read_) {
        return;
    }
    const RegistryKey settings =
        RegistryKey::OpenOrCreate(registry_, RegistryRoot::kCurrentUser, kSettingsKey, KeyAccess::kReadWrite);
    if (!settings.IsOpen()) {
        throw RegistryError(CreateKeyFailedMessage(kSettingsKey));
    }
    const RegistryKey section = settings.OpenOrCreateSubKey(kSettingsSection, KeyAccess::kReadWrite);
    if (!section.IsOpen()) {
        throw RegistryError(CreateKeyFailedMessage(kSettingsSection));
    }
    // Written on every save, so a section that was just created has its version before any
    // property.
    section.WriteText(kFormVersionValue, std::to_string(kSettingsVersion));
    for (const StoredProperty& property : properties_) {
        // With writtenOnlyOver "False", a box reading "False" is skipped while nothing is stored.
        // "True" is written at once, and a later "False" then overwrites it, so the old state does
        // not come back.
        const std::string text = TrimControls(property.get());
        if (!property.writtenOnlyOver.empty() && text == property.writtenOnlyOver &&
            !IsStored(section, property.valueName))
            continue;
        section.WriteText(property.valueName, text);
    }
    // Reached only when every write succeeded; a throw above leaves saved_ false, so OnDestroy
    // tries again.
    saved_ = true;
}

void StoredSettings::OnShow(const std::function<void(const std::exception&)>& reportError,
                            const std::function<void()>& formShow) {
    try {
        RestoreSettings();
    } catch (const std::exception& error) {
        reportError(error);
    }
    // Outside the try, so an exception from the show handler goes to the caller and is not
    // reported as a restore error.
    formShow();
}

void StoredSettings::OnCloseQuery() {
    if (!saved_) {
        SaveSettings();
    }
}

void StoredSettings::OnDestroy() {
    if (!saved_) {
        SaveSettings();
    }
}

}  // namespace tarvik
