/*
 * Runs the two windows through which another data folder's company and year are merged into the
 * open company. The merge window picks a folder, ChooseSourceInFolder shows the modal picker on
 * that folder's ZQSYSDB.MDB, and the choice comes back through the globals intSelNewId and
 * intSelOldId. ChooseSource then prepares run_, the state that the merge window keeps from the
 * choice until it unloads. OK turns the check boxes into class numbers, hands them to RunMerge
 * with run_ and reports the outcome. RunBars shows the progress meanwhile, reached through the
 * pointer in run_.
 */
#include "admin/merge/MergeWindows.h"

#include <exception>

#include "admin/merge/TransMerge.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// The number after a node key's first character ("N12" gives 12).
std::int16_t KeyNumber(const std::string& key) {
    // A key of one character or none gives 0, which ChooseSourceInFolder counts as no choice. The
    // rest of a longer key must start with a number, since std::stoi throws otherwise.
    return key.size() > 1 ? static_cast<std::int16_t>(std::stoi(key.substr(1))) : 0;
}

}  // namespace

// ---- frmSelCompWIP ----

frmSelCompWIP::frmSelCompWIP() : Form("frmSelCompWIP") {
    SetCaption("Select Company");
    SetLayout(layout::Column(
        {layout::Fill(TvwNewOld), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    TvwNewOld.NodeClick = [this](Node& n) { recorded_ = n.Key(); };
    // Collapsing a company counts like clicking it: its "N" key replaces a year clicked before, so
    // cmdOk_Click asks for a year again.
    TvwNewOld.Collapse = [this](Node& n) { recorded_ = n.Key(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

// Has to run before the picker is shown, because the tree is filled on the first activation and
// PopTree adds no nodes without an open connection.
void frmSelCompWIP::OpenConnection(const std::string& folder) {
    const auto sys = merge::FindInFolder(folder, "ZQSYSDB.MDB");
    if (!sys) throw merge::SourceError("Database files not found in the Selected path.");
    merge::OpenSourceFile(cn_, *sys, "ZQSYSDB.MDB");
}

void frmSelCompWIP::Form_Load() {
    Move(2500, 1300, 7590, 4920);
    SetKeyPreview(true);
    recorded_.clear();
    filled_ = false;
}

// A window can be activated again while it is open. The flag is set before PopTree, so the same
// companies and years are not added a second time; Form_Load clears it for the next showing.
void frmSelCompWIP::Form_Activate() {
    if (filled_) return;
    filled_ = true;
    PopTree();
}

void frmSelCompWIP::Form_Unload(int&) { cn_.Close(); }

void frmSelCompWIP::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmSelCompWIP::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Builds two levels: companies as roots and their years as children. The letter keeps equal
// numbers apart, so company 3 is "N3" and year 3 is "O3", and cmdOk_Click can tell the levels by
// it.
void frmSelCompWIP::PopTree() {
    if (cn_.IsOpen()) {
        db::Recordset companies;
        companies.Open(cn_, "SELECT NewID, NewName FROM NewMst ORDER BY NewName");
        for (; !companies.Eof(); companies.MoveNext()) {
            const long newId = static_cast<long>(companies.Get(0).ToLong());
            Node& company = TvwNewOld.Nodes.Add("N" + std::to_string(newId), companies.Get(1).ToString());
            db::Recordset years;
            years.Open(cn_, "SELECT OldId, OldFrDt, OldToDt FROM OldMst WHERE NewId = ? ORDER BY OldFrDt",
                       {newId});
            for (; !years.Eof(); years.MoveNext())
                TvwNewOld.Nodes.Add(company, tvwChild, "O" + std::to_string(years.Get(0).ToLong()),
                                    "From   " + years.Get(1).ToDate().Format("dd/mmm/yyyy") + "  To  " +
                                        years.Get(2).ToDate().Format("dd/mmm/yyyy"));
        }
    }
    ChkTDSAct();
}

// Writes to the open company's masters through Ctx(), not to the folder behind cn_. The count and
// the insert share one transaction, and the count makes repeated calls harmless: PopTree calls
// this first, and the call on OK then finds the row.
void frmSelCompWIP::ChkTDSAct() {
    auto& c = Ctx();
    db::Transaction t(c.cnMst);
    if (db::QueryKey(c.cnMst, "SELECT count(*) FROM ActMst WHERE ActId = 29") == 0)
        c.cnMst.Execute(
            "INSERT INTO ActMst (ActId, NewID, OldId, ActName, ActType, ActGrpId, ActUsrCode1, ActUsrCode2, "
            "Mstts) "
            "VALUES (29, ?, ?, 'TDS', 'LIAB', 24, '', 0, 2)",
            {c.intNewId, c.intOldId});
    t.Commit();
}

void frmSelCompWIP::cmdOk_Click() {
    Node* node = TvwNewOld.SelectedItem();
    // Only a year passes. A company fails by its "N" key or by having no parent, and an untouched
    // tree fails because recorded_ is still empty.
    if (recorded_.empty() || recorded_[0] == 'N' || !node || !node->Parent()) {
        MsgBox("Please select year.", vbInformation, "Validation Message");
        return;
    }
    // The parent holds the company and the node itself the year: "O7" under "N3" gives 3 and 7.
    // Both are stored before Unload, which ends the modal Show that the caller is waiting on.
    intSelNewId = KeyNumber(node->Parent()->Key());
    intSelOldId = KeyNumber(node->Key());
    ChkTDSAct();
    Unload();
}

// ---- frmMergeWIP ----

frmMergeWIP::frmMergeWIP() : Form("frmMergeWIP") {
    SetCaption("Merge");
    SetLayout(layout::Column(
        {layout::Item(Label1), layout::Row({layout::Fill(Dir1), layout::Item(Drive1)}),
         layout::Row({layout::Item(CmdSelComp), layout::Item(lblComp), layout::Fill(lblCompName)}),
         layout::Item(CboCompName),
         layout::Framed(
             Frame1,
             {layout::Row({layout::Item(ChMaster), layout::Item(ChTrans)}),
              layout::Row(
                  {layout::Column({layout::Item(ChDC), layout::Item(ChGRN), layout::Item(ChSale),
                                   layout::Item(ChPur), layout::Item(ChSalRet)}),
                   layout::Column({layout::Item(ChPurRet), layout::Item(ChOpBal), layout::Item(ChOpStk),
                                   layout::Item(ChQuot), layout::Item(ChExStk)}),
                   layout::Column({layout::Item(ChShStk), layout::Item(ChSO), layout::Item(ChPO),
                                   layout::Item(ChCashDep), layout::Item(ChCashWi)}),
                   layout::Column({layout::Item(ChReceipt), layout::Item(ChPayment), layout::Item(ChJV),
                                   layout::Item(ChDr), layout::Item(ChCr)})})}),
         layout::Fill(Picture1), layout::Fill(PrgBar1), layout::Fill(PrgBar2),
         layout::Buttons({layout::Item(CmdOk), layout::Item(CmdCancel)})}));
    Dir1.SetLocked(true);
    Drive1.Click = [this] { Drive1_Click(); };
    CmdSelComp.Click = [this] { CmdSelComp_Click(); };
    ChTrans.Click = [this] { ChTrans_Click(); };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdCancel.SetCausesValidation(false);
    CmdCancel.Click = [this] { Unload(); };
}

// The position in this array is the class number that goes into MergeTicks, so moving a box
// changes which class its tick merges. Number 3 gives ChSale; numbers outside 1 to 20 give
// nullptr.
ui::CheckBox* frmMergeWIP::ClassBox(int number) {
    ui::CheckBox* boxes[] = {&ChDC,     &ChGRN,     &ChSale,    &ChPur,   &ChSalRet, &ChPurRet, &ChOpBal,
                             &ChOpStk,  &ChQuot,    &ChExStk,   &ChShStk, &ChSO,     &ChPO,     &ChCashDep,
                             &ChCashWi, &ChReceipt, &ChPayment, &ChJV,    &ChDr,     &ChCr};
    return number >= 1 && number <= 20 ? boxes[number - 1] : nullptr;
}

void frmMergeWIP::Form_Load() {
    Move(1000, 500, 10410, 6015);
    SetKeyPreview(true);
    PrgBar1.SetVisible(false);
    PrgBar2.SetVisible(false);
    Picture1.SetVisible(false);
    Picture1.SetCaption("");
    lblCompName.SetCaption("");
    Dir1.SetText(Ctx().strAppPath.string());
    // Starts each showing without a source from an earlier one; the open company is set as the
    // target only after that.
    merge::CloseSource(run_);
    merge::UseOpenCompany(run_);
    // run_ holds only the address of bars_, which is a member of the same window.
    run_.progress = &bars_;
}

void frmMergeWIP::Form_Unload(int&) { merge::CloseSource(run_); }

void frmMergeWIP::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmMergeWIP::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void frmMergeWIP::Drive1_Click() {
    const std::string folder = BrowseForFolder(Label1.Caption(), Dir1.Text());
    if (!folder.empty()) Dir1.SetText(folder);
}

// The run is not touched until ChooseSource, so a wrong folder or a cancelled picker leaves an
// earlier choice and its caption as they were.
bool ChooseSourceInFolder(merge::MergeRun& run, const std::string& folder, ui::Label& lblCompName) {
    if (folder.empty() || !merge::HasInstallation(folder)) {
        MsgBox("Database files not found in the Selected path.", vbCritical, "Validation Message");
        return false;
    }
    // These globals outlive the picker. Without the reset, cancelling would return the numbers of
    // the previous choice.
    intSelNewId = 0;
    intSelOldId = 0;
    auto& picker = Get<frmSelCompWIP>("frmSelCompWIP");
    picker.SetCaption("Select Company & Financial Year");
    try {
        picker.OpenConnection(folder);
    } catch (const std::exception& e) {
        picker.Unload();
        MsgBox(e.what(), vbCritical, "Validation Message");
        return false;
    }
    picker.Show(vbModal);
    // Show is modal, so the picker has closed by now; a number that is still 0 means that it
    // closed without a year.
    if (intSelNewId <= 0 || intSelOldId <= 0) return false;
    try {
        merge::ChooseSource(run, folder, intSelNewId, intSelOldId);
    } catch (const std::exception& e) {
        // The caption goes blank so that it does not go on naming a company whose files could not
        // be opened.
        lblCompName.SetCaption("");
        MsgBox(e.what(), vbCritical, "Validation Message");
        return false;
    }
    lblCompName.SetCaption(merge::SourceCaption(run));
    return true;
}

void frmMergeWIP::CmdSelComp_Click() { ChooseSourceInFolder(run_, Dir1.Text(), lblCompName); }

// Ticking sets Masters and all 20 classes. Unticking clears the classes but leaves Masters as it
// is.
void frmMergeWIP::ChTrans_Click() {
    const bool on = ChTrans.Value() == vbChecked;
    if (on) ChMaster.SetValue(vbChecked);
    for (int n = 1; n <= 20; ++n) {
        ui::CheckBox* box = ClassBox(n);
        box->SetValue(on ? vbChecked : vbUnchecked);
    }
}

void frmMergeWIP::CmdOk_Click() {
    if (run_.intSrcNewId <= 0) {
        MsgBox("No Company to import data.", vbInformation, "validation Message");
        return;
    }
    Picture1.SetVisible(true);
    PrgBar1.SetVisible(true);
    // Masters can be unticked after Transactions was ticked, so it is forced on again here.
    // Classes ticked one by one without Transactions do not force it.
    if (ChTrans.Value() == vbChecked) ChMaster.SetValue(vbChecked);
    merge::MergeTicks ticks;
    ticks.masters = ChMaster.Value() == vbChecked;
    for (int n = 1; n <= 20; ++n)
        if (ClassBox(n)->Value() == vbChecked) ticks.classes.insert(n);
    merge::UseOpenCompany(run_);
    const merge::MergeOutcome out =
        merge::RunMerge(run_, ticks, ProgramFile("KMerge.log"), lblCompName.Caption(), Ctx().strCompName);
    PrgBar1.SetVisible(false);
    PrgBar2.SetVisible(false);
    Picture1.SetVisible(false);
    Picture1.SetCaption("");
    // A failed run gets a critical box and a merged one a box only when something was left out.
    // The window closes in each case, and Form_Unload closes the source.
    if (out.kind != merge::MergeOutcome::Merged)
        MsgBox(out.Message(), vbCritical, "Merge");
    else if (const std::string left = merge::LeftOutMessage(run_); !left.empty())
        MsgBox(left, vbInformation, "Merge");
    Unload();
}

void frmMergeWIP::PopCompCombo() {
    CboCompName.Clear();
    if (!run_.cnSrcSys.IsOpen()) return;
    db::Recordset rs;
    rs.Open(run_.cnSrcSys, "SELECT NewID, NewName FROM NewMst WHERE NewId <> ?", {run_.intNewId});
    for (; !rs.Eof(); rs.MoveNext()) {
        CboCompName.AddItem(rs.Get(1).ToString());
        // The company number is kept beside its name as item data, at the index that AddItem has
        // just used.
        CboCompName.SetItemData(CboCompName.NewIndex(), static_cast<long>(rs.Get(0).ToLong()));
    }
    if (CboCompName.ListCount() > 0) CboCompName.SetListIndex(0);
}

void RunBars::Title(const std::string& text) {
    if (title_) title_->SetCaption(text);
}

// A count of 0 keeps the earlier maximum, so the bar is not given an empty range.
void RunBars::Start(long count) {
    bar1_.SetValue(0);
    if (count > 0) bar1_.SetMax(static_cast<double>(count));
}

// Steps beyond the announced count are ignored, which keeps the value within the bar's maximum.
void RunBars::Step() {
    if (bar1_.Value() < bar1_.Max()) bar1_.SetValue(bar1_.Value() + 1);
}

// Drives the second bar in tenths, from 0 to 10; a negative value hides it. ImpOrdSch sends 0,
// then its share done, then -1.
void RunBars::Part(int value) {
    if (value < 0) {
        bar2_.SetVisible(false);
        return;
    }
    bar2_.SetVisible(true);
    bar2_.SetMax(10);
    bar2_.SetValue(value);
}
