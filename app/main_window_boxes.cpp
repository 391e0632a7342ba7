// The main window's eight attribute boxes as the engine and the stored settings see them: checked,
// or "as it is".

#include "app/attributes_main.h"

namespace tarvik {

AttributeBoxes TfrmAttributesMain::CheckStates() {
    AttributeBoxes boxes;
    boxes.archiveD = faArchiveD.Checked();
    boxes.readOnlyD = faReadOnlyD.Checked();
    boxes.hiddenD = faHiddenD.Checked();
    boxes.sysFileD = faSysFileD.Checked();
    boxes.archiveF = faArchiveF.Checked();
    boxes.readOnlyF = faReadOnlyF.Checked();
    boxes.hiddenF = faHiddenF.Checked();
    boxes.sysFileF = faSysFileF.Checked();
    const struct {
        const FlatCheckBox& box;
        uint32_t attribute;
        uint32_t& mask;
    } asItIs[] = {
        {faArchiveD, kAttrArchive, boxes.asItIsD}, {faReadOnlyD, kAttrReadOnly, boxes.asItIsD},
        {faHiddenD, kAttrHidden, boxes.asItIsD},   {faSysFileD, kAttrSystem, boxes.asItIsD},
        {faArchiveF, kAttrArchive, boxes.asItIsF}, {faReadOnlyF, kAttrReadOnly, boxes.asItIsF},
        {faHiddenF, kAttrHidden, boxes.asItIsF},   {faSysFileF, kAttrSystem, boxes.asItIsF},
    };
    for (const auto& box : asItIs) {
        if (box.box.AsItIs())
            box.mask |= box.attribute;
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
