/*
 * Lists the documents of a chosen link that have something pending, and turns the ticked ones into
 * a printed material requirement. The steps build on each other: validating the link name stores
 * its key in the combo's Tag, Show builds the work run from that key and fills the list, and Ok
 * explodes the ticked documents within the same run before printing from it. The run's id ties the
 * explosion, the main report and the subreports together. Errors are shown at the step where they
 * occur and the window stays open for another try.
 */
#include "production/RptMtrlRqmt.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "production/MaterialRequirement.h"
#include "production/RptBom.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

using namespace ui;
using production::RqmtReport;

namespace {

constexpr const char* kRqmtValidation = "Validation Message";
// The hidden columns of a listed document.
constexpr int kTrnIdColumn = 3;
// Holds the date as yyyyMMdd, whose text order is date order, unlike the dd-MMM-yyyy text of the
// visible column.
constexpr int kRqmtDateAscColumn = 4;
constexpr int kRunColumn = 5;

// Puts a bill error into words for the user. The switch has no default, and NoOutputQty leaves it
// for the final return, so every path yields a text.
std::string BillErrorText(const production::RqmtBillError& e) {
    using Kind = production::RqmtBillError::Kind;
    switch (e.kind()) {
        case Kind::Cycle:
            return "The bill of material of " + e.prdName() +
                   " leads back to it; the requirement cannot be worked out.";
        case Kind::TooDeep:
            return "The bills of material under " + e.prdName() + " go more than " +
                   std::to_string(production::kMaxBillLevels) + " levels deep.";
        case Kind::NoOutputQty:
            break;
    }
    return "The bill of material of " + e.prdName() + " has no output quantity.";
}

}  // namespace

RptMtrlRqmt::RptMtrlRqmt() : CriteriaWindow("RptMtrlRqmt", production::RqmtWorkRun(), "(Form Unload) ") {
    SetCaption("Material Requirement Report");
    SetMDIChild(true);
    SetKeyPreview(true);
    // Otherwise an empty or unknown link name would hold the focus in the combo and keep the user
    // from closing.
    CmdClose.SetCausesValidation(false);
    LVWDoc.SetView(lvwReport);
    LVWDoc.SetCheckboxes(true);
    LVWDoc.SetLabelEdit(false);
    LVWDoc.SetFullRowSelect(true);
    LVWDoc.ColumnHeaders.Add("No", 2000);
    LVWDoc.ColumnHeaders.Add("Date", 1200);
    LVWDoc.ColumnHeaders.Add("Party", 2500);
    // Zero width hides the three working columns. Sub-items count from 1 after the item's own
    // text, so this fourth header is sub-item 3, kTrnIdColumn; adding or moving a column means
    // changing the constants too.
    LVWDoc.ColumnHeaders.Add("SPOrdId", 0);
    LVWDoc.ColumnHeaders.Add("AscDate", 0);
    LVWDoc.ColumnHeaders.Add("TmpId", 0);
    for (DatePicker* d : {&DTPFrDt, &DtpDate}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd/MM/yyyy");
    }
    // Grouping and report kind sit in frames of their own because they are independent choices:
    // CmdOk_Click combines one from each to pick the layout.
    for (Control* c : {static_cast<Control*>(&OptParty), static_cast<Control*>(&OptPrd)})
        c->SetContainer(&fraGroup);
    for (Control* c :
         {static_cast<Control*>(&OptGenSum), static_cast<Control*>(&OptDet), static_cast<Control*>(&OptSum)})
        c->SetContainer(&fraReport);
    // Print preview joins the output block's own buttons as one more destination, although output
    // does not know it; CmdOk_Click tests it separately.
    OptPrintView.SetContainer(&output.fraOut);

    CboLink.GotFocus = [this] { CboLink.SetDroppedDown(true); };
    CboLink.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    CboLink.Validate = [this](bool& Cancel) { CboLink_Validate(Cancel); };
    ChkSelAll.Click = [this] { ChkSelAll_Click(); };
    CmdShow.Click = [this] { CmdShow_Click(); };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdClose.Click = [this] { Unload(); };

    using namespace layout;
    SetLayout(Column({Field(lblLink, CboLink),
                      Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DtpDate), Item(CmdShow)}), Fill(LVWDoc),
                      Row({Item(ChkSelAll), Item(ChkStock)}),
                      Row({Framed(fraGroup, {Row({Item(OptParty), Item(OptPrd)})}),
                           Framed(fraReport, {Row({Item(OptGenSum), Item(OptDet), Item(OptSum)})})}),
                      Framed(output.fraOut, {Row({Item(OptPrintView), Item(output.optScreen),
                                                  Item(output.optPrinter), Item(output.optFile)}),
                                             Field(output.lblFile, output.txtFileName)}),
                      Fill(PrgBar1), Buttons({Item(CmdOk), Item(CmdClose)})}));
}

void RptMtrlRqmt::Form_Load() {
    const auto& c = Ctx();
    SetIcon(c.strIconPath);
    Move(1500, 500, 8805, 6585);
    DTPFrDt.SetValue(c.dtYrFr);
    DtpDate.SetValue(DefEndDate(kv::Date::Today()));
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
    ChkSelAll.SetValue(vbUnchecked);
    ChkStock.SetValue(vbUnchecked);
    // Stock can be chosen only while Select All is ticked; ChkSelAll_Click enables it.
    ChkStock.SetEnabled(false);
    OptPrd.SetValue(true);
    OptDet.SetValue(true);
    output.Reset();
    // An empty Tag means no link has been validated yet, and CmdOk_Click refuses to go on in that
    // state.
    CboLink.SetTag("");
    CboLink.Clear();
    try {
        for (const std::string& name : production::RqmtLinkNames()) CboLink.AddItem(name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
}

// Turns the typed name into a key and keeps it in the combo's Tag, where Show and Ok read it.
// Cancel holds the focus until the name is known.
void RptMtrlRqmt::CboLink_Validate(bool& Cancel) {
    const std::string typed = kv::Trim(CboLink.Text());
    if (typed.empty()) {
        MsgBox("Select Link Name.", vbInformation, kRqmtValidation);
        Cancel = true;
        return;
    }
    // Stays 0 when the lookup throws, so a failed lookup also ends in the refusal below.
    long key = 0;
    try {
        key = production::RqmtLinkNamed(typed);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboLink Validate) ", e);
    }
    if (key == 0) {
        MsgBox("Link Name not found.", vbInformation, kRqmtValidation);
        Cancel = true;
        return;
    }
    CboLink.SetTag(std::to_string(key));
}

// Ticks or unticks the whole list and carries the stock option with it: ticking switches it on and
// enables it, unticking clears and disables it. List items count from 1.
void RptMtrlRqmt::ChkSelAll_Click() {
    const bool all = ChkSelAll.Value() == vbChecked;
    ChkStock.SetEnabled(all);
    ChkStock.SetValue(all ? vbChecked : vbUnchecked);
    for (int i = 1; i <= LVWDoc.ListItems.Count(); ++i) LVWDoc.ListItems(i).SetChecked(all);
}

void RptMtrlRqmt::Progress(long value, long max) {
    // Keeps the bar's range above zero and its value within the range. With nothing to do, (0, 0)
    // gives a maximum of 1 and a value of 0; a count that overshoots, such as (7, 5), is shown as
    // 5.
    PrgBar1.SetMax(max > 0 ? static_cast<double>(max) : 1.0);
    PrgBar1.SetValue(static_cast<double>(value <= max ? value : max));
}

void RptMtrlRqmt::CmdShow_Click() {
    const production::RqmtCriteria c{.agQDefId = static_cast<long>(kv::Val(CboLink.Tag())),
                                     .from = DTPFrDt.Value().DateOnly(),
                                     .asOn = DtpDate.Value().DateOnly()};
    std::vector<production::RqmtDocument> listed;
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(true);
    try {
        listed = production::BuildRqmtRun(c, run_, [this](long v, long m) { Progress(v, m); });
    } catch (const std::exception& e) {
        PrgBar1.SetVisible(false);
        ShowLibraryInfoBox("(Show) ", e);
        return;
    }
    PrgBar1.SetVisible(false);
    // Cleared only once the build has succeeded, so after a failure the former rows are still
    // listed.
    LVWDoc.ListItems.Clear();
    // Read after the build, which is handed run_ to work with.
    const std::string run = std::to_string(run_.Id());
    for (const production::RqmtDocument& d : listed) {
        ListItem& item = LVWDoc.ListItems.Add(d.ordNo);
        item.SetSubItems(1, d.date.Format("dd-MMM-yyyy"));
        item.SetSubItems(2, d.party);
        item.SetSubItems(kTrnIdColumn, std::to_string(d.trnId));
        item.SetSubItems(kRqmtDateAscColumn, d.date.Format("yyyyMMdd"));
        item.SetSubItems(kRunColumn, run);
    }
}

void RptMtrlRqmt::CmdOk_Click() {
    if (kv::Val(CboLink.Tag()) == 0) {
        MsgBox("Select Link Name.", vbInformation, kRqmtValidation);
        CboLink.SetFocus();
        return;
    }
    const kv::Date asOn = DtpDate.Value().DateOnly();
    std::vector<long> ticked;
    // Counted afresh at every Ok. lastDocument_ is overwritten by each ticked row: with rows 2 and
    // 5 ticked the count is 2 and the text is that of row 5.
    ticked_ = 0;
    for (int i = 1; i <= LVWDoc.ListItems.Count(); ++i) {
        const ListItem& item = LVWDoc.ListItems(i);
        if (!item.Checked()) continue;
        ++ticked_;
        lastDocument_ = item.Text() + " Party: " + item.SubItems(2);
        ticked.push_back(static_cast<long>(kv::Val(item.SubItems(kTrnIdColumn))));
    }
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(true);
    try {
        // Must finish before printing, because the report settings below select by this run's id.
        // Either handler hides the bar and returns, so nothing is printed from a failed explosion.
        production::ExplodeRqmt(run_.Id(), ticked, asOn, [this](long v, long m) { Progress(v, m); });
    } catch (const production::RqmtBillError& e) {
        PrgBar1.SetVisible(false);
        MsgBox(BillErrorText(e), vbExclamation, kRqmtValidation);
        return;
    } catch (const std::exception& e) {
        PrgBar1.SetVisible(false);
        ShowLibraryInfoBox("(Explosion) ", e);
        return;
    }
    PrgBar1.SetVisible(false);

    // Print preview keeps the destination the control has.
    if (!OptPrintView.Value() && !output.Apply(Cr)) return;
    // Detail is the fallback when neither summary button is set.
    const RqmtReport kind = OptGenSum.Value() ? RqmtReport::GeneralSummary
                            : OptSum.Value()  ? RqmtReport::Summary
                                              : RqmtReport::Detail;
    const std::string layout = production::RqmtLayout(kind, OptParty.Value());
    try {
        // The parameterless command: the control back to fresh, its destination kept.
        ResetKeepingDestination(Cr);
        // Comes after the reset, which would otherwise undo the window settings.
        SetRptWindow(Cr);
        // The summary kinds also need their subreports set, each with the run and the stock
        // choice, before the report runs; Detail sets none.
        if (kind != RqmtReport::Detail)
            for (const char* sub : production::kRqmtSubreports)
                Cr.Subreport(sub) = production::RqmtSubSettings(run_.Id(), ChkStock.Value() == vbChecked);
        RunReport(
            Cr, Caption(), layout,
            production::RqmtSettings(kind, run_.Id(), asOn, production::RqmtHeading(ticked_, lastDocument_)),
            std::nullopt);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}
