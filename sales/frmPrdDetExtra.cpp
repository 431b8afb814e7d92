/*
 * Shows one row for each extra field of a bill and lets the user edit only its value. Form_Load
 * writes the field's id into a hidden last column, WriteValue changes the value cell, and
 * CmdOk_Click rebuilds the fields from the grid. The hidden id is what tells a real field from the
 * empty row at the end, for typing as well as for saving. Document kind and bill ids have to be
 * set before the form loads.
 */
#include "sales/frmPrdDetExtra.h"

#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "sales/ProductDetails.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

// The columns stand in the order of the colSr to colKey enum; the last has width 0 and holds the
// field id.
frmPrdDetExtra::frmPrdDetExtra()
    : DetailGridDialog("frmPrdDetExtra",
                       {{.caption = "Sr.", .width = 500},
                        {.caption = "Field Name                    ", .width = 2600, .locked = true},
                        {.caption = "Field Value                   ",
                         .width = 2800,
                         .alignment = flexAlignLeftCenter,
                         .editor = CellEditor::Text,
                         .Write = [this](int row, const std::string& text) { WriteValue(row, text); }},
                        {.caption = "", .width = 0, .locked = true}}) {}

bool frmPrdDetExtra::SetMember(std::string_view name, long value) {
    if (name == "lngSpId")
        lngSpId = value;
    else if (name == "intDocIdT")
        intDocIdT = static_cast<int>(value);
    else
        return false;
    return true;
}

void frmPrdDetExtra::Form_Load() {
    Move(4000, 2700, 6540, 5385);
    try {
        StartGrid();
        auto& ctx = Ctx();
        // Needs both connections, the master and the work database, along with the company and the
        // document kind.
        const auto fields =
            sales::LoadExtraFields(ctx.cnMst, ctx.cnWork, ctx.intNewId, intDocIdT, lngWinKey, lngSpId);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            Fg.SetTextMatrix(row, colSr, std::to_string(row));
            Fg.SetTextMatrix(row, colName, fields[i].name);
            Fg.SetTextMatrix(row, colValue, fields[i].value);
            Fg.SetTextMatrix(row, colKey, std::to_string(fields[i].fieldId));
            // Grows after each field, so the last row has no id.
            Fg.SetRows(Fg.Rows() + 1);
        }
        txtGrid.SetVisible(false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Loading ", e, "Information Message");
    }
}

void frmPrdDetExtra::Fg_KeyPress(int& KeyAscii) {
    const int row = Fg.Row();
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        // Return walks right to the value, then down. With 4 rows, row 2 leads to min(3, 3) = 3,
        // and Return on that empty row tabs out of the grid.
        if (Fg.TextMatrix(row, colName).empty() && Fg.TextMatrix(row, colValue).empty())
            SendKey(vbKeyTab);
        else if (Fg.Col() == colValue)
            Fg.SetRow(std::min(row + 1, Fg.Rows() - 1));
        else
            Fg.SetCol(Fg.Col() + 1);
        return;
    }
    // A row without a field definition keeps no value.
    if (Fg.TextMatrix(row, colKey).empty()) KeyAscii = 0;
}

// An empty text is kept as an empty value: the row stays, since the list of fields is fixed, and
// the cursor does not move on.
void frmPrdDetExtra::WriteValue(int row, const std::string& text) {
    Fg.SetTextMatrix(row, colValue, text);
    Fg.SetFocus();
    if (!text.empty() && row < Fg.Rows() - 1) Fg.SetRow(row + 1);
}

void frmPrdDetExtra::CmdOk_Click() {
    std::vector<sales::ExtraField> fields;
    for (int r = 1; r < Fg.Rows() - 1; ++r) {
        const long key = static_cast<long>(kv::Val(Fg.TextMatrix(r, colKey)));
        // Rows without an id are skipped, but a field with an empty value is passed on, so a
        // cleared value reaches the save.
        if (key > 0) fields.push_back({key, Fg.TextMatrix(r, colName), Fg.TextMatrix(r, colValue)});
    }
    try {
        sales::SaveExtraFields(Ctx().cnWork, lngWinKey, lngSpId, fields);
    } catch (const std::exception& e) {
        // A failed save leaves the dialog open with the typed values still in the grid.
        ShowLibraryInfoBox("Saving ", e, "Information Message");
        return;
    }
    Unload();
}
