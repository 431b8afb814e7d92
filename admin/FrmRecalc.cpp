/*
 * Runs the ticked bill groups one after the other and reports the result once at the end.
 * CmdReCalc_Click walks the table from Groups() and gives each ticked entry to RunGroup, which
 * shows the notices, wires the two progress bars and calls Recompute. Groups() and Recompute() are
 * virtual, so a derived form changes what is run and keeps this flow. The outcome is gathered in
 * found_ and refused_, which are reset at the start of each click.
 */
#include "admin/FrmRecalc.h"

#include <algorithm>
#include <exception>

#include "admin/Recalc.h"
#include "document/core/DocContext.h"
#include "platform/db/Error.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kErrorTitle = "Dorvane internal error (Recalc I.M.R)";

// The library's critical box for any failure of a run.
void ShowRunFailure(const std::exception& e) {
    // The box takes a db::Error, so one is passed on as it is, and any other exception is wrapped
    // as ErrorKind::Other with its what() text.
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) {
        ShowLibraryErrorBox("Dorvane library detected following error.", *d, false, kErrorTitle);
        return;
    }
    ShowLibraryErrorBox("Dorvane library detected following error.",
                        db::Error(db::ErrorKind::Other, e.what()), false, kErrorTitle);
}

}  // namespace

FrmRecalc::FrmRecalc() : FrmRecalc("FrmRecalc") {}

FrmRecalc::FrmRecalc(std::string name) : Form(std::move(name)) {
    SetCaption("Recalculate Utility");
    namespace L = layout;
    SetLayout(L::Column({L::Framed(Frame1, {L::Row({L::Item(ChkSales), L::Item(chkSalEx)}),
                                            L::Row({L::Item(ChkPur), L::Item(ChkPurExc)}),
                                            L::Row({L::Item(ChkSalRet), L::Item(ChkPurRet)}),
                                            L::Row({L::Item(ChkGRN), L::Item(ChkDc)})}),
                         L::Fill(ProgressBar1), L::Fill(ProgressBar2),
                         L::Buttons({L::Item(CmdReCalc), L::Item(cmdClose)})}));
    CmdReCalc.Click = [this] { CmdReCalc_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void FrmRecalc::Form_Load() {
    SetKeyPreview(true);
    Move(2500, 2000, 5505, 3885);
    InitRecalcForm();
}

void FrmRecalc::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmRecalc::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void FrmRecalc::InitRecalcForm() {
    // The order of these two calls matters: the second switches back on just the controls it
    // lists. ChkSalRet, ChkPurRet, ChkGRN and ChkDc are not among them, and Groups() has no entry
    // for them either.
    ClearDisableControls(*this);
    SetEnabled({&ChkSales, &chkSalEx, &ChkPur, &ChkPurExc, &cmdClose, &CmdReCalc, &Frame1}, true);
    ResetBars();
    found_ = false;
}

void FrmRecalc::ResetBars() {
    for (ProgressBar* bar : {&ProgressBar1, &ProgressBar2}) {
        bar->SetVisible(false);
        bar->SetMin(0);
        bar->SetValue(0);
        // A maximum of 1 gives the idle bar a range until the first report brings a real total.
        bar->SetMax(1);
    }
}

bool FrmRecalc::ChkTrnSel() {
    for (const CheckBox* box :
         {&ChkSales, &chkSalEx, &ChkPur, &ChkPurExc, &ChkSalRet, &ChkPurRet, &ChkGRN, &ChkDc})
        if (box->Value() == vbChecked) return true;
    MsgBox("Please Select at least one Transaction.", vbInformation, "Validation Massage");
    return false;
}

std::vector<FrmRecalc::Group> FrmRecalc::Groups() {
    // The group code is 0 throughout because Recompute in this class does not read it. The excise
    // entries carry a taxable kind; the other two keep the default 0, so RunGroup skips
    // MarkBillsTaxable for them.
    return {{&ChkSales, admin::kRecalcSalesKinds, 0},
            {&ChkPur, admin::kRecalcPurchaseKinds, 0},
            {&chkSalEx, admin::kRecalcSalesExciseKinds, 0, admin::kTradingSalesKind},
            {&ChkPurExc, admin::kRecalcPurchaseExciseKinds, 0, admin::kTradingPurchaseKind}};
}

admin::RecalcRun FrmRecalc::Recompute(const Group& g, const admin::RecalcProgress& progress) {
    auto& c = Ctx();
    return admin::ReCalcDocs({{c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 0}, c.cnSys}, document::CurrentDocScope(),
                             g.kinds, progress);
}

bool FrmRecalc::RunGroup(const Group& g) {
    auto& c = Ctx();
    // The notices only inform, each before the group's transaction opens.
    for (const std::string& text : admin::GetRecalcOptions(c.cnSet, c.intNewId, c.intOldId).messages)
        MsgBox(text, vbInformation, "Informative message");
    admin::RecalcProgress progress;
    const auto show = [](ProgressBar& bar, long done, long total) {
        // A total of zero or less leaves the bar untouched. Otherwise the value is capped, so 12
        // done of 10 shows as 10.
        if (total <= 0) return;
        bar.SetMax(static_cast<double>(total));
        bar.SetValue(static_cast<double>(std::min(done, total)));
        bar.SetVisible(true);
    };
    progress.documents = [this, show](long done, long total) { show(ProgressBar1, done, total); };
    progress.lines = [this, show](long done, long total) { show(ProgressBar2, done, total); };
    progress.tell = ShowNotice;
    try {
        if (g.taxableKind != 0) admin::MarkBillsTaxable(c.cnTrn, g.taxableKind);
        const admin::RecalcRun run = Recompute(g, progress);
        // Results add up over the groups of one click: one group with bills is enough for the
        // success message, and refused bills are listed together at the end.
        found_ = found_ || run.found;
        refused_.insert(refused_.end(), run.refused.begin(), run.refused.end());
    } catch (const std::exception& e) {
        // The group was one transaction: its bills stand as they were.
        ResetBars();
        ShowRunFailure(e);
        return false;
    }
    ResetBars();
    // A finished group is unticked and locked, so another click does not run it again. A failed
    // group has returned above with its box still ticked and can be retried.
    g.box->SetValue(vbUnchecked);
    g.box->SetEnabled(false);
    return true;
}

void FrmRecalc::CmdReCalc_Click() {
    found_ = false;
    refused_.clear();
    if (!ChkTrnSel()) return;
    bool salesRun = false;
    for (const Group& g : Groups()) {
        if (g.box->Value() != vbChecked) continue;
        // The question comes only when sales ran earlier in this same click. Answering No ends the
        // whole click, so the excise groups further down the table do not run either.
        if (g.box == &ChkPur && salesRun &&
            MsgBox("Sales Recalulation is Complited.\rAre you want to continue Purchase Recalulation?",
                   vbQuestion + vbYesNo) == vbNo)
            return;
        // A failed group stops those after it, while groups already finished keep their new
        // figures.
        if (!RunGroup(g)) return;
        salesRun = salesRun || g.box == &ChkSales;
    }
    if (found_) {
        MsgBox("Recalculation done successfully.", vbInformation);
        found_ = false;
    } else {
        MsgBox("There is no record for Recalculation", vbInformation);
    }
    if (refused_.empty()) return;
    std::string names;
    // The carriage return goes before each name, so the first one also starts on a line of its own
    // below the message.
    for (const std::string& n : refused_) names += "\r" + n;
    MsgBox("The bill-wise settlement of these bills could not be made; they are left as they were:" + names,
           vbInformation, "Informative message");
}
