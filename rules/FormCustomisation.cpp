/*
 * Shows and hides the controls of an entry window by settings read from cnSet, and reads single
 * options of a document kind. ApplyFormDef takes the control names from the rows themselves, while
 * ApplyEntFrmDef takes flags from one row and the names from kEntryFlags. Both look controls up
 * through Named, so a name the window lacks is passed over silently. Where both reach the same
 * control, the later call decides.
 */
#include "rules/FormCustomisation.h"

#include <initializer_list>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "shell/CustomisationBoxes.h"
#include "shell/CustomisedForms.h"
#include "shell/WorkingContext.h"

namespace {

// Every control of the window under that name, without regard to case; an
// empty name matches none.
std::vector<ui::Control*> Named(const ui::Form& form, const std::string& name) {
    std::vector<ui::Control*> found;
    const std::string wanted = kv::Trim(name);
    if (wanted.empty()) return found;
    for (ui::Control* c : form.Controls())
        if (kv::IEquals(c->Name(), wanted)) found.push_back(c);
    return found;
}

void ShowApplyError(const db::Error& e) {
    ui::MsgBox("Update customisation settings: " + e.description() + std::to_string(e.number()) + e.source(),
               ui::vbExclamation, "Informative message");
}

struct FieldRow {
    std::string type, name, name2, labelName;
    db::Value required;
};

// The column number is kept as text in name2: "5" with Required 0 sets column 5 to width 0. A null
// or nonzero Required leaves the width alone, so nothing here widens a column again. Numbers
// outside the grid and controls named Fg that are not grids are skipped.
void NarrowGridColumn(const ui::Form& form, const FieldRow& row) {
    if (row.required.IsNull() || row.required.ToLong() != 0) return;
    const int col = static_cast<int>(kv::Val(row.name2));
    for (ui::Control* c : Named(form, "Fg"))
        if (auto* grid = dynamic_cast<ui::FlexGrid*>(c); grid && col >= 0 && col < grid->Cols())
            grid->SetColWidth(col, 0);
}

// Unlike a grid column, a field can be shown again: nonzero Required shows the control, its label
// and its second control, 0 hides all three, and null leaves them as they are.
void ShowField(const ui::Form& form, const FieldRow& row) {
    if (row.required.IsNull()) return;
    const bool visible = row.required.ToLong() != 0;
    for (const std::string* name : {&row.name, &row.labelName, &row.name2})
        for (ui::Control* c : Named(form, *name)) c->SetVisible(visible);
}

struct FlagControls {
    const char* flag;
    std::initializer_list<const char*> controls;
};
// Each flag is a column name of EntFrmDef, and the control names must stay spelled as the windows
// spell them, TxtFrieghtValue included, or Named finds nothing.
const FlagControls kEntryFlags[] = {
    {"DueDate", {"TxtDueDays", "DTPDueDate", "lblDueday", "LblDueDt"}},
    {"DocAct", {"txtActCode", "cmbActName", "LblDocAct"}},
    {"DCNo", {"TxtDcNo", "DTPDCDate", "lblDcNo", "lblDCDt", "CmdDC", "txtTPT"}},
    {"GRNNo", {"TxtGRNNo", "DTPGRNDate", "lblGRNNo", "LblGrnDt", "CmdGRN"}},
    {"PONo", {"TxtOrderNo", "DTPOrderDate", "lblOrdNo", "lblOrdDt"}},
    {"SMan", {"lblSMan", "txtSMan", "cmbSMan"}},
    {"BillNo", {"TxtBillNo", "DTPBillDate", "lblBillNo", "LblBillDt"}},
    {"DispDocNo", {"TxtDispDocNo", "DTPDispDocDate", "LblDispNo", "LblDispDt"}},
    {"DispThrough", {"TxtDispTrue", "LblDispThru"}},
    {"Destination", {"TxtDestination", "LblDest"}},
    {"TermsDelevary", {"TxtTermDelevary", "lblTerm"}},
    {"DiscVal", {"TxtDiscRate", "TxtDiscVal", "lblDisc"}},
    {"STaxVal", {"TxtSTaxRate", "TxtSTaxVal", "CboTax"}},
    {"SurVal", {"txtSurRate", "txtSurVal", "lblSur"}},
    {"TOTVal", {"txtTOTRate", "txtTOTVal", "lblTOT"}},
    {"AddOthVal", {"TxtAORate", "TxtAOVal", "LblAO"}},
    {"LessOthVal", {"TxtLORate", "TxtLOVal", "lblLO"}},
    {"DocRmk", {"txtRmk", "lblRmk"}},
    {"LRNo", {"txtLRNo", "DTPLRDate", "lblLRNo", "lblLRDt"}},
    {"FreightVal", {"CmbFrieghtType", "TxtFrieghtValue", "LblFrType", "LblFrVal"}},
};

}  // namespace

void ApplyFormDef(ui::Form& form, int docKind) {
    // The rows are collected before any control is touched, so a read that fails halfway leaves
    // the window unchanged.
    std::vector<FieldRow> rows;
    try {
        db::Recordset rs;
        // When several rows name the same field, the last in this order decides.
        rs.Open(Ctx().cnSet,
                "Select CtrlType, CtrlName, CtrlName2, CtrlLblName, Required from FormDef1, FormDef2 where "
                "FormDef1.FormDef1Id = FormDef2.FormDef1Id and NewId = ? and DocId = ? order by CtrlType, "
                "FormDef2Id",
                {Ctx().intNewId, docKind});
        for (; !rs.Eof(); rs.MoveNext())
            rows.push_back(
                {rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString(), rs[4].value()});
    } catch (const db::Error& e) {
        if (e.kind() == db::ErrorKind::MissingTable) return ShowMissingCustomisationTables();
        return ShowApplyError(e);
    }
    for (const auto& row : rows) {
        // Guarded row by row: a database error in one row is shown and the remaining rows still
        // apply.
        try {
            if (kv::IEquals(kv::Trim(row.type), "FG"))
                NarrowGridColumn(form, row);
            else
                ShowField(form, row);
        } catch (const db::Error& e) {
            ShowApplyError(e);
        }
    }
}

void ApplyEntFrmDef(ui::Form& form, int companyId, int docKind) {
    db::Recordset rs;
    try {
        rs.Open(Ctx().cnSet, "Select * from EntFrmDef where NewId = ? And DocId = ?", {companyId, docKind});
    } catch (const db::Error&) {
        return;
    }
    const bool found = !rs.Eof();
    for (const auto& f : kEntryFlags) {
        bool visible = true;
        if (found) {
            const db::Value v = rs.Get(f.flag);
            // A null flag leaves its controls as they are, except DocAct, where null counts as 0
            // and hides them.
            if (v.IsNull() && !kv::IEquals(f.flag, "DocAct")) continue;
            visible = (v.IsNull() ? 0 : kv::Val(v.ToString())) != 0;
        }
        for (const char* name : f.controls) {
            // Without a row txtTPT keeps the visibility it had; with a row it follows DCNo like
            // its neighbours.
            if (!found && kv::IEquals(name, "txtTPT")) continue;
            for (ui::Control* c : Named(form, name)) c->SetVisible(visible);
        }
    }
}

// The query runs before the selector is looked at, so a failing read reaches the caller even for
// an unknown selector. Selectors "2" and "3" read the same column.
std::string GetFormSet(int companyId, const std::string& docClass, int docKind, const std::string& selector) {
    db::Recordset rs;
    rs.Open(Ctx().cnSet,
            "Select AutoDocNo, DiscType from FormSet where NewId = ? And Trim(ERPDocType) = ? And DocId = ?",
            {companyId, kv::Trim(docClass), docKind});
    if (rs.Eof()) return {};
    const std::string which = kv::Trim(selector);
    const char* column = which == "1" ? "AutoDocNo" : (which == "2" || which == "3") ? "DiscType" : nullptr;
    if (!column) return {};
    const db::Value v = rs.Get(column);
    return v.IsNull() ? std::string() : v.ToString();
}
