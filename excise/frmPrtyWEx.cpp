/*
 * Edits the MRP percentages of an account group's parties in a grid. Show reads them for the
 * chosen group and date, txtGrid serves as the cell editor, and Save reads the grid back and
 * clears the window. The methods share one grid layout: row 0 is the heading, parties start at row
 * 1 and the last row stays blank, so two rows mean no data. Save and Print both go through
 * ValidatePrtyWEx, which relies on that count.
 */
#include "excise/frmPrtyWEx.h"

#include "excise/PartyExcise.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr long kGridCurrentCell = 0xFFFFC0;  // light cyan
constexpr long kGridWhite = 0xFFFFFF;

// Used for loaded and for typed values alike, so the column reads the same before and after an
// edit.
std::string Percent(double v) { return FormatDec(v, 0); }

}  // namespace

frmPrtyWEx::frmPrtyWEx() : Form("frmPrtyWEx") {
    SetCaption("Party wise Excise Definition");
    SetKeyPreview(true);
    Fg.SetTag("NOENTER");
    txtGrid.SetTag("NOENTER");
    Fg.SetColumns(
        {
            {.caption = "Sr No.", .width = 800},
            {.caption = "Party Name", .width = 6000, .alignment = flexAlignLeftCenter, .locked = true},
            // Enter walks along the row and back to its start.
            {.caption = "MRP %",
             .width = 1800,
             .alignment = flexAlignRightCenter,
             .editor = CellEditor::Text,
             .next = colName,
             .nextAfterEdit = colMrp,
             .Validate = [](int, std::string& text, bool&) { text = Percent(kv::Val(text)); }},
            {.caption = "ActId", .width = 0, .locked = true},
        },
        &txtGrid);
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kGridCurrentCell); };
    Fg.LostFocus = [this] { Fg.SetCellBackColor(kGridWhite); };
    Fg.LeaveCell = [this] {
        // Row 0 and column 0 are left out, so the heading and the serial numbers keep their own
        // colour.
        if (Fg.Row() >= 1 && Fg.Col() >= 1) Fg.SetCellBackColor(kGridWhite);
    };
    Fg.EnterCell = [this] {
        // The focus test keeps a cell change from lighting a cell while another control is active;
        // GotFocus lights it later.
        if (Fg.Row() >= 1 && Fg.Col() >= 1 && Fg.HasFocus()) Fg.SetCellBackColor(kGridCurrentCell);
    };
    // The empty last row takes no percentage.
    Fg.KeyPress = [this](int& KeyAscii) {
        // With three parties Rows() is 5, so typing is dropped on row 4. Return still passes.
        if (KeyAscii != vbKeyReturn && Fg.Row() >= Fg.Rows() - 1) KeyAscii = 0;
    };
    cmbActGrp.GotFocus = [this] { cmbActGrp.SetDroppedDown(true); };
    cmbActGrp.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    cmbActGrp.SetStyle(vbComboDropdownList);

    SetLayout(layout::Column({
        layout::Row({layout::Field(lblActGrp, cmbActGrp), layout::Field(lblEffDate, DTPEffDate)}),
        layout::Fill(Fg),
        layout::Buttons({layout::Item(CmdShow), layout::Item(CmdSave), layout::Item(CmdSearch),
                         layout::Item(cndPrint), layout::Item(cmdClear), layout::Item(cmdClose)}),
    }));
    CmdShow.Click = [this] { ShowPrtyWEx(); };
    CmdSave.Click = [this] { SavePrtyWEx(); };
    CmdSearch.Click = [this] {
        // The modal call comes back after the search window has closed. That window writes its
        // date straight into DTPEffDate; the grid is not reloaded until Show is pressed.
        GetForm("frmSearchPrtyWEx").Show(vbModal);
        cmbActGrp.SetFocus();
    };
    cndPrint.Click = [this] {
        if (ValidatePrtyWEx()) GetForm("RptPrtyWEx").Show(vbModal);
    };
    cmdClear.Click = [this] { ClearWindow(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmPrtyWEx::Form_Load() {
    Move(2500, 0, 10400, 4900);
    try {
        cmbActGrp.Clear();
        db::Recordset rs;
        rs.Open(Ctx().cnMst, "SELECT ActGrpId, ActGrpName FROM ActGrpMst ORDER BY ActGrpName");
        // ItemData carries the ActGrpId, which GroupId() later reads back.
        for (; !rs.Eof(); rs.MoveNext())
            AddComboItem(cmbActGrp, rs[1].ToString(), static_cast<long>(rs[0].ToLong()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Popup Account Group) ", e, "Information");
    }
    ClearWindow();
}

void frmPrtyWEx::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrtyWEx::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

long frmPrtyWEx::GroupId() const {
    const int i = cmbActGrp.ListIndex();
    return i < 0 ? 0 : cmbActGrp.ItemData(i);
}

void frmPrtyWEx::ClearWindow() {
    // Ends an open cell edit before the row count is cut under it.
    Fg.CancelEdit();
    ClearForm(*this);
    Fg.SetRows(2);
    txtGrid.SetVisible(false);
    cmbActGrp.SetListIndex(-1);
    DTPEffDate.SetValue(kv::Date::Today());
    for (CommandButton* b : {&CmdSearch, &cmdClear, &cmdClose}) b->SetEnabled(true);
}

void frmPrtyWEx::ShowPrtyWEx() {
    if (GroupId() == 0) {
        MsgBox("Please select the Account Group", vbInformation, "Information");
        return;
    }
    Fg.CancelEdit();
    // Emptied before the read, so that a failed read leaves two rows, which ValidatePrtyWEx
    // refuses, and not the previous group's parties.
    Fg.SetRows(2);
    for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(1, c, "");
    try {
        const auto parties =
            excise::PartyPercents(Ctx().cnMst, Ctx().intNewId, Ctx().intLocId, GroupId(), DTPEffDate.Value());
        // One row more for the heading and one for the blank end: 3 parties give 5 rows, filled
        // from 1 to 3.
        Fg.SetRows(static_cast<int>(parties.size()) + 2);
        for (std::size_t i = 0; i < parties.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            Fg.SetTextMatrix(r, colSr, std::to_string(r));
            Fg.SetTextMatrix(r, colName, parties[i].name);
            Fg.SetTextMatrix(r, colMrp, Percent(parties[i].per));
            Fg.SetTextMatrix(r, colActId, std::to_string(parties[i].actId));
        }
        for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(Fg.Rows() - 1, c, "");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Display Body) ", e, "Infomation");
    }
}

bool frmPrtyWEx::ValidatePrtyWEx() {
    if (GroupId() == 0) {
        MsgBox("Please Select Account Group.", vbInformation, "Validation message");
        cmbActGrp.SetFocus();
        return false;
    }
    if (Fg.Rows() <= 2) {
        MsgBox("There is no data.", vbInformation, "Validation message");
        Fg.SetFocus();
        return false;
    }
    return true;
}

void frmPrtyWEx::SavePrtyWEx() {
    Fg.CancelEdit();
    txtGrid.SetVisible(false);
    if (!ValidatePrtyWEx()) return;
    std::vector<excise::PartyPercent> parties;
    // Stops before the blank last row: with Rows() at 5 it reads rows 1 to 3. Unchanged rows go
    // along too, as nothing here compares them with what was loaded.
    for (int r = 1; r < Fg.Rows() - 1; ++r)
        parties.push_back({.actId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId))),
                           .name = Fg.TextMatrix(r, colName),
                           .per = kv::Val(Fg.TextMatrix(r, colMrp))});
    excise::SavePartyPercents(
        Ctx().cnMst, Ctx().intNewId, Ctx().intLocId, DTPEffDate.Value(), parties,
        [](const std::exception& e) { ShowLibraryInfoBox("(Saving Data) ", e, "Infomation"); });
    ClearWindow();
}
