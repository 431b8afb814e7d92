/*
 * Moves the focus on Enter, and clears, locks and unlocks the controls of a window. ClearForm and
 * ClearDisableControls share ClearOne, which handles the simple kinds and reports whether it knew
 * the control. ClearForm and EnableControls have one try around the whole loop, so a failure
 * leaves the later controls untouched. ClearDisableControls catches for each control instead and
 * carries on.
 */
#include "shell/LibProc01.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

using ui::ControlKind;

void EnterAsTab(const ui::Control* activeControl, int keyCode) { ui::MoveOnEnter(activeControl, keyCode); }

void EnterAsTabDate(const ui::Control* activeControl, int keyCode) {
    ui::MoveOnEnter(activeControl, keyCode, true);
}

void SelectAllText(ui::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

namespace {

// Empties one control as ClearForm does; true when the kind is one it clears.
bool ClearOne(ui::Control& c) {
    switch (c.Kind()) {
        case ControlKind::TextBox:
            static_cast<ui::TextBox&>(c).SetText("");
            return true;
        case ControlKind::ComboBox:
            static_cast<ui::ComboBox&>(c).SetListIndex(-1);
            // Drops the selection only; the items stay in the list.
            return true;
        case ControlKind::ListBox:
            static_cast<ui::ListBox&>(c).SetListIndex(-1);
            return true;
        case ControlKind::DatePicker:
            // Today, not the default date of new documents: a window that wants that one calls
            // SetFormDates after clearing.
            static_cast<ui::DatePicker&>(c).SetValue(kv::Date::Today());
            return true;
        case ControlKind::CheckBox:
            static_cast<ui::CheckBox&>(c).SetValue(ui::vbUnchecked);
            return true;
        case ControlKind::OptionButton:
            static_cast<ui::OptionButton&>(c).SetValue(false);
            return true;
        default:
            // Tells ClearForm that grids and labels are still to be looked at.
            return false;
    }
}

bool HasNoState(ControlKind k) { return k == ControlKind::Line || k == ControlKind::Shape; }

}  // namespace

void ClearForm(ui::Form& form) {
    try {
        for (ui::Control* c : form.Controls()) {
            if (ClearOne(*c)) continue;
            if (c->Kind() == ControlKind::FlexGrid) {
                auto& grid = static_cast<ui::FlexGrid&>(*c);
                // Going down to one row first discards the old data rows. A grid of 30 rows set
                // straight to 2 would keep the text of its second row.
                grid.SetRows(1);
                grid.SetRows(2);
            } else if (c->Kind() == ControlKind::Label && c->Tag() == "val") {
                static_cast<ui::Label&>(*c).SetCaption("");
            }
        }
    } catch (const ui::Error& e) {
        ShowProcedureErrorBox(e.Number(), e.Description(), "Dorvane Libraty Procedure 01/03 Error");
    }
}

void ClearDisableControls(ui::Form& form) {
    for (ui::Control* c : form.Controls()) {
        // Labels are skipped here, so "val" captions keep their text. Grids are locked but keep
        // their rows, as ClearOne does not handle them.
        if (c->Kind() == ControlKind::Label || HasNoState(c->Kind())) continue;
        try {
            ClearOne(*c);
        } catch (const ui::Error&) {
        }
        // A separate try, so a control that could not be cleared is still locked.
        try {
            c->SetEnabled(false);
        } catch (const ui::Error&) {
        }
    }
}

void EnableControls(ui::Form& form) {
    try {
        // Also unlocks controls that were locked before ClearDisableControls ran; a window that
        // needs some locked must lock them again afterwards.
        for (ui::Control* c : form.Controls())
            if (!HasNoState(c->Kind())) c->SetEnabled(true);
    } catch (const ui::Error& e) {
        ShowProcedureErrorBox(e.Number(), e.Description(), "Dorvane Libraty Procedure 01/02 Error");
    }
}

void AddComboItem(ui::ComboBox& combo, const std::string& text, long itemData) {
    combo.AddItem(text);
    // Zero or a negative number is not stored, and the item keeps whatever data AddItem gave it.
    if (itemData > 0) combo.SetItemData(combo.NewIndex(), itemData);
}

void AddComboItems(ui::ComboBox& combo, const std::vector<std::pair<std::string, long>>& items) {
    for (const auto& [text, data] : items) AddComboItem(combo, text, data);
}

void SetShown(std::initializer_list<ui::Control*> controls, bool shown) {
    for (ui::Control* c : controls) c->SetVisible(shown);
}

void SetEnabled(std::initializer_list<ui::Control*> controls, bool enabled) {
    for (ui::Control* c : controls) c->SetEnabled(enabled);
}
