/*
 * Lists the debtors at a chosen date and prints reminder letters for the ticked ones. Show fills
 * the list through ListDebtors; both print buttons lead to PrintLetters, which writes the ticked
 * rows to the work file under run_ and prints the layout for the chosen paper. The rows of that
 * run are deleted when the window closes.
 */
#include "billwise/RptRmndLtr.h"

#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {
// Sub-items count from 1 after the item's own text, so the third heading, ActId, is sub-item 2.
// Its zero width hides the key that PrintLetters reads back.
constexpr int colHiddenActId = 2;
}

RptRmndLtr::RptRmndLtr() : Form("RptRmndLtr") {
    SetCaption("Reminder Letters for Payment");
    SetMDIChild(true);
    SetKeyPreview(true);
    LVWAct.SetView(lvwReport);
    LVWAct.SetCheckboxes(true);
    LVWAct.ColumnHeaders.Add("Account Name", 4500);
    LVWAct.ColumnHeaders.Add("Dr Bal", 1500, lvwColumnRight);
    LVWAct.ColumnHeaders.Add("ActId", 0);
    CboPpr.SetStyle(vbComboDropdownList);
    CboPpr.GotFocus = [this] { CboPpr.SetDroppedDown(true); };
    // CmdShow_Click disables the button after listing, and a change of date enables it again.
    dtpDate.Change = [this] { CmdShow.SetEnabled(true); };
    CmdShow.Click = [this] { CmdShow_Click(); };
    CmdPreVw.Click = [this] { PrintLetters(report::Destination::Window); };
    CmdPrint.Click = [this] { PrintLetters(report::Destination::Printer); };
    CmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblDate, dtpDate), layout::Item(CmdShow)}), layout::Fill(LVWAct),
         layout::Item(PrgBar), layout::Item(CboPpr),
         layout::Framed(fraPaper, {layout::Row({layout::Item(OptLtrHead1), layout::Item(OptPlain1)})}),
         layout::Buttons({layout::Item(CmdPreVw), layout::Item(CmdPrint), layout::Item(CmdClose)})}));
}

void RptRmndLtr::Form_Load() {
    dtpDate.SetValue(DefEndDate(kv::Date::Today()));
    CboPpr.Clear();
    const char* papers[] = {"On Letter Head (A4)", "On Plain Paper (A4)", "On 5 X 6 Size Paper"};
    for (int i = 0; i < 3; ++i) {
        CboPpr.AddItem(papers[i]);
        // The item data 1 to 3 is the index into the layouts array in PrintLetters; a new paper
        // needs an entry in both, and a wider range check there.
        CboPpr.SetItemData(CboPpr.NewIndex(), i + 1);
    }
    CboPpr.SetListIndex(0);
    OptLtrHead1.SetValue(true);
    CmdPreVw.SetEnabled(false);
    CmdPrint.SetEnabled(false);
    CmdShow.SetEnabled(true);
    PrgBar.SetVisible(false);
}

void RptRmndLtr::Form_Unload(int& Cancel) {
    (void)Cancel;
    try {
        // A failure here is only reported; Cancel stays as it was, so it does not hold the window
        // open.
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Closing) ", e, "Information message");
    }
}

void RptRmndLtr::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptRmndLtr::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

void RptRmndLtr::CmdShow_Click() {
    const auto& c = Ctx();
    LVWAct.ListItems.Clear();
    PrgBar.SetVisible(true);
    std::vector<billwise::Debtor> debtors;
    try {
        debtors = billwise::ListDebtors(c.cnMst, c.cnTrn, dtpDate.Value().DateOnly());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Listing) ", e, "Information message");
    }
    // After a failed listing debtors is empty, so the list stays empty and both print buttons are
    // disabled below.
    for (const billwise::Debtor& d : debtors) {
        ListItem& item = LVWAct.ListItems.Add(d.name);
        item.SetSubItems(1, d.drBal);
        item.SetSubItems(colHiddenActId, std::to_string(d.actId));
    }
    PrgBar.SetVisible(false);
    const bool any = LVWAct.ListItems.Count() > 0;
    CmdPreVw.SetEnabled(any);
    CmdPrint.SetEnabled(any);
    CmdShow.SetEnabled(false);
}

void RptRmndLtr::PrintLetters(report::Destination destination) {
    const auto& c = Ctx();
    std::vector<billwise::Debtor> ticked;
    for (int i = 1; i <= LVWAct.ListItems.Count(); ++i) {
        const ListItem& item = LVWAct.ListItems(i);
        if (!item.Checked()) continue;
        // Rebuilt from the row alone: the key from the hidden column, the name, and the balance as
        // the text shown.
        ticked.push_back({std::stoll(item.SubItems(colHiddenActId)), item.Text(), item.SubItems(1)});
    }
    try {
        billwise::FillReminderRows(Ctx().cnWork, run_, ticked);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e, "Information message");
    }
    // With no paper selected this is 0, which the range check refuses before the array is indexed.
    // The empty first entry lets the item data serve as index directly: 2 picks
    // RptRemLetPlain.Rpt.
    const long paper = CboPpr.ListIndex() >= 0 ? CboPpr.ItemData(CboPpr.ListIndex()) : 0;
    const char* layouts[] = {"", "RptRemLet.Rpt", "RptRemLetPlain.Rpt", "RptRemLet5X6.Rpt"};
    if (paper < 1 || paper > 3) return;
    // Settings of an earlier print are cleared, since the same control serves preview and printer.
    CR.Reset();
    CR.ReportFileName = layouts[paper];
    CR.Window.state = 2;
    CR.Window.title = Caption();
    // Limits the letters to this window's run, as the work file may hold rows of others: run 7
    // gives "{RemLet.RemLetId} = 7".
    CR.SelectionFormula = "{RemLet.RemLetId} = " + std::to_string(run_.Id());
    CR.Destination = destination;
    // One order of the data files for both buttons: the work file, then the master file.
    CR.DataFiles[0] = c.strWorkPath;
    CR.DataFiles[1] = c.strMstPath;
    // Each formula is a name and a quoted value; the names have to match those used in all three
    // layouts.
    CR.Formulas[1] = "CompName= '" + c.strCompName + "'";
    CR.Formulas[2] = "CompAdd1= '" + c.strCompAdd1 + "'";
    CR.Formulas[3] = "CompAdd2= '" + c.strCompAdd2 + "'";
    CR.Formulas[4] = "CompCity= '" + c.strCompCity + "'";
    CR.Formulas[5] = "CompPin= '" + c.strCompZip + "'";
    CR.Formulas[6] = "CompState= '" + c.strCompState + "'";
    CR.Formulas[7] = "CompPhone='" + CompanyPhoneLine(c) + "'";
    CR.Formulas[8] = "OnDate = '" + dtpDate.Value().Format("dd-MM-yyyy") + "'";
    try {
        CR.PrintReport();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e, "Information message");
    }
}
