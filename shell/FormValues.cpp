/*
 * Sets and fills the controls of entry windows. Text given to SetComboValue takes precedence over
 * item data, and AddPrdToCombos reaches every loaded window, not just the active one. Both loops
 * over controls catch failures inside the loop, so one failing control gives a notice and the rest
 * are still handled. The list fillers catch nothing and leave the recordset moved on.
 */
#include "shell/FormValues.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"

void SetComboValue(ui::ComboBox& combo, long itemData, const std::string& text) {
    try {
        if (!text.empty()) {
            const std::string wanted = kv::ToUpper(kv::Trim(text));
            for (int i = 0; i < combo.ListCount(); ++i) {
                combo.SetListIndex(i);  // a real selection: the combo's own handling runs
                // Compares what the combo shows as selected after the change. With Box, Kg and Ltr
                // in the list, " kg " selects Box, then Kg, and stops there.
                if (kv::ToUpper(kv::Trim(combo.List(combo.ListIndex()))) == wanted) return;
            }
            combo.SetText(text);
        } else if (itemData < 0) {
            combo.SetListIndex(-1);
        } else {
            // The first item with this data wins; when none has it, the selection stays as it was.
            for (int i = 0; i < combo.ListCount(); ++i) {
                if (combo.ItemData(i) == itemData) {
                    combo.SetListIndex(i);
                    return;
                }
            }
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Util-01/04) ", e, "Informative message");
    }
}

void AddPrdToCombos(long itemData, const std::string& text) {
    for (ui::Form* form : ui::LoadedForms()) {
        for (ui::Control* c : form->Controls()) {
            const std::string name = kv::ToUpper(c->Name());
            try {
                // CBOPRD is taken whatever its kind, CMBPRD only as a combo box.
                if (name == "CBOPRD" || (name == "CMBPRD" && c->Kind() == ui::ControlKind::ComboBox)) {
                    if (c->Kind() == ui::ControlKind::ComboBox) {
                        auto& combo = static_cast<ui::ComboBox&>(*c);
                        combo.AddItem(text);
                        combo.SetItemData(combo.NewIndex(), itemData);
                    } else if (c->Kind() == ui::ControlKind::ListBox) {
                        auto& list = static_cast<ui::ListBox&>(*c);
                        list.AddItem(text);
                        list.SetItemData(list.NewIndex(), itemData);
                    } else {
                        // Caught just below, so a CBOPRD of another kind ends in a notice and the
                        // loop goes on.
                        throw ui::Error(438, "Object doesn't support this property or method");
                    }
                }
            } catch (const std::exception& e) {
                ShowLibraryInfoBox("(Util-01/01) ", e, "Informative message");
            }
        }
    }
}

void SetFormDates(ui::Form& form) {
    const kv::Date date = DefWorkDate();
    for (ui::Control* c : form.Controls()) {
        if (c->Kind() != ui::ControlKind::DatePicker) continue;
        try {
            static_cast<ui::DatePicker&>(*c).SetValue(date);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Util-01/03) ", e, "Informative message");
        }
    }
}

namespace {

void FillList(ui::ListBox& list, db::Recordset& rs, const char* column) {
    // Adds to what the list already holds. After ten rows the recordset stands on the eleventh, so
    // repeated calls over 25 rows add 10, 10 and 5.
    for (int n = 0; n < 10 && !rs.Eof(); ++n, rs.MoveNext()) list.AddItem(rs[column].ToString());
}

}  // namespace

void FillUnitCombo(ui::ListBox& list, db::Recordset& rs) { FillList(list, rs, "UnitsName"); }
void FillPrdCombo(ui::ListBox& list, db::Recordset& rs) { FillList(list, rs, "PrdName"); }
void FillActCombo(ui::ListBox& list, db::Recordset& rs) { FillList(list, rs, "ActName"); }
