// The main window's eight attribute boxes as the engine and the stored settings see them: checked,
// or "as it is".

#include "app/attributes_main.h"

namespace tarvik {

AttributeBoxes TfrmAttributesMain::CheckStates() {
    AttributeBoxes boxes;
    // Each box once: whether it is checked, and the attribute it leaves "as it is" in its mask.
    const struct {
        const FlatCheckBox& box;
        bool& checked;
        uint32_t attribute;
        uint32_t& asItIs;
    } states[] = {
        {faArchiveD, boxes.archiveD, kAttrArchive, boxes.asItIsD},
        {faReadOnlyD, boxes.readOnlyD, kAttrReadOnly, boxes.asItIsD},
        {faHiddenD, boxes.hiddenD, kAttrHidden, boxes.asItIsD},
        {faSysFileD, boxes.sysFileD, kAttrSystem, boxes.asItIsD},
        {faArchiveF, boxes.archiveF, kAttrArchive, boxes.asItIsF},
        {faReadOnlyF, boxes.readOnlyF, kAttrReadOnly, boxes.asItIsF},
        {faHiddenF, boxes.hiddenF, kAttrHidden, boxes.asItIsF},
        {faSysFileF, boxes.sysFileF, kAttrSystem, boxes.asItIsF},
    };
    for (const auto& state : states) {
        state.checked = state.box.Checked();
        if (state.box.AsItIs())
            state.asItIs |= state.attribute;
    }
    return boxes;
}

// SettingsWindow

std::string TfrmAttributesMain::Selection() const {
    return BrowseFolderDlg.Selection();
}

void TfrmAttributesMain::SetSelection(const std::string& text) {
    BrowseFolderDlg.SetSelection(text);
}

FlatCheckBox* TfrmAttributesMain::Box(ControlId id) const {
    for (FlatCheckBox* box : boxes_)
        if (box->Id() == id)
            return box;
    return nullptr;
}

bool TfrmAttributesMain::IsChecked(ControlId id) const {
    // A box "as it is" is stored by the state it comes back to, as an older copy reads it.
    FlatCheckBox* box = Box(id);
    return box && box->CheckedBeneath();
}

void TfrmAttributesMain::SetChecked(ControlId id, bool checked) {
    if (FlatCheckBox* box = Box(id))
        box->SetChecked(checked);
}

bool TfrmAttributesMain::IsAsItIs(ControlId id) const {
    FlatCheckBox* box = Box(id);
    return box && box->AsItIs();
}

void TfrmAttributesMain::SetAsItIs(ControlId id, bool asItIs) {
    if (FlatCheckBox* box = Box(id))
        box->SetAsItIs(asItIs);
}

}  // namespace tarvik
