/*
 * Lets the user choose a date or period, a product group, a rate basis and a destination, builds
 * work rows from them and prints these as a report. One window values the stock on a day; three
 * others share a base class and differ in the kind of movement they ask for. In both, Ok fits the
 * dates to the open year, checks the input, builds under run_ behind a progress bar, then runs the
 * report with that run's id. The group's key travels in the combo box's Tag, which validation
 * writes and Ok reads.
 */
#include "stock/StockValuationWindow.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"
#include "stock/ProductTree.h"
#include "stock/StockPositionWindows.h"
#include "stock/StockTreeWindow.h"

using namespace ui;

namespace {

// The typed group looked up trimmed in any case; its key goes to the Tag.
void ValidateGroupBox(ComboBox& box, bool& Cancel) {
    // A blank box is accepted, but its Tag is emptied so that Ok cannot pick up the key of a group
    // chosen earlier.
    if (kv::Trim(box.Text()).empty()) {
        box.SetTag("");
        return;
    }
    const auto g = stock::FindSubGroup(Ctx().cnMst, Ctx().intNewId, box.Text());
    if (!g) {
        MsgBox("Product Group Name not found.", vbInformation, "validation Message");
        // The key of an earlier match must not stay behind an unknown name. Cancel then keeps the
        // focus in the box until the name is found or emptied.
        box.SetTag("");
        Cancel = true;
        return;
    }
    box.SetTag(std::to_string(g->id));
}

// "All" products or those of the "Selected" group, whose list only "Selected" opens.
void SetUpGroupPick(ControlArray<OptionButton>& opt, ComboBox& box) {
    opt(0).SetCaption("All");
    opt(1).SetCaption("Selected");
    // These handlers hold the box by reference and run long after this function has returned, so
    // the box must live as long as the buttons; here both are members of one window. The index is
    // copied, so button 0 closes the list and button 1 opens it.
    for (int i = 0; i < 2; ++i) opt(i).Click = [&box, i] { box.SetEnabled(i == 1); };
    box.GotFocus = [&box] { box.SetDroppedDown(true); };
    box.Validate = [&box](bool& Cancel) { ValidateGroupBox(box, Cancel); };
}

// The box is disabled directly, so the start state does not depend on whether setting the option
// from code raises its Click.
void ResetGroupPick(ControlArray<OptionButton>& opt, ComboBox& box) {
    opt(0).SetValue(true);
    box.SetEnabled(false);
}

// Only names go into the list; the key is looked up when the box is validated. The Tag is emptied
// too, because a key from an earlier fill must not outlive its list.
void FillGroupPick(ComboBox& box) {
    box.Clear();
    for (const auto& g : stock::SubGroupsByName(Ctx().cnMst, Ctx().intNewId)) box.AddItem(g.name);
    box.SetTag("");
}

void NameOutput(ReportOutput& output) {
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Printer");
    output.optFile.SetCaption("File");
    output.lblFile.SetCaption("File Name :");
}

}  // namespace

RptStkVal::RptStkVal() : CriteriaWindow("RptStkVal", stock::TempTbl1WorkRun(), "(Stock valuation) ") {
    SetCaption("Stock Valuation Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    SetUpGroupPick(OptPrd, cmbPrdGrp);
    RateBasisOptions(OptVal, nullptr);
    NameOutput(output);
    SetLayout(layout::Column(
        {layout::Field(lblDate, dtpDate),
         layout::Framed(fraGroup, {layout::Row({layout::Item(OptPrd(0)), layout::Item(OptPrd(1))}),
                                   layout::Fill(cmbPrdGrp)}),
         layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)), layout::Item(OptVal(2)),
                                layout::Item(OptVal(3)), layout::Item(OptVal(4))}),
         output.Layout(), output.FileField(), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // A date outside the open year is replaced by the fitted one, not refused, so Cancel is left
    // alone.
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void RptStkVal::Form_Load() {
    ResetGroupPick(OptPrd, cmbPrdGrp);
    OptVal(0).SetValue(true);
    output.Reset();
    PrgBar.SetVisible(false);
    dtpDate.SetValue(DefEndDate(kv::Date::Today()));
    FillGroupPick(cmbPrdGrp);
    // A successful Ok leaves its button disabled; this load makes it usable again.
    cmdOk.SetEnabled(true);
}

void RptStkVal::CriteriaKeyPress(int& KeyAscii) { DropApostropheIn(KeyAscii, ActiveControl(), {&cmbPrdGrp}); }

void RptStkVal::cmdOk_Click() {
    const auto& ctx = Ctx();
    // Fitted again because Ok may be reached without the picker's Validate having run. The check
    // below and the build then use the same fitted date.
    dtpDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpDate.Value()));
    const kv::Date asOn = dtpDate.Value().DateOnly();
    // ISO text has year, month and day in that order, so comparing strings compares dates:
    // "2024-04-10" is greater than "2024-03-31". Today passes; a later day is refused even when it
    // lies in the open year.
    if (asOn.ToIso() > kv::Date::Today().DateOnly().ToIso()) {
        MsgBox("As on Date is greater than currrent date");
        return;
    }
    const std::string file = kv::Trim(output.txtFileName.Text());
    // The name matters only when File is chosen, and it is tested before the build so that a bad
    // one costs no work.
    if (output.optFile.Value() && !BareFileName(file)) {
        MsgBox("Please enter correct file name.", vbInformation, "Validation message");
        output.txtFileName.SetFocus();
        return;
    }
    int basis = 0;
    // The number of the chosen button is cast to RateBasis below, so the buttons must keep the
    // order of that enum. The third button gives 2.
    for (int i = 0; i < 5; ++i)
        if (OptVal(i).Value()) basis = i;
    // Group 0 stands for all products. The Tag is read only under "Selected", so a group left in
    // the closed box has no effect under "All".
    const stock::StkValCriteria c{
        .asOn = asOn,
        .groupId = OptPrd(1).Value() ? static_cast<std::int64_t>(kv::Val(cmbPrdGrp.Tag())) : 0,
        .basis = static_cast<stock::RateBasis>(basis)};
    // Disabled for the length of the build, so that a second click cannot start another one under
    // the same run_.
    cmdOk.SetEnabled(false);
    PrgBar.SetVisible(true);
    try {
        // The build reports its progress through this callback. The maximum is set before the
        // value, so the value is not measured against a maximum left from before.
        stock::BuildStkVal(c, run_, [this](long value, long max) {
            PrgBar.SetMax(static_cast<double>(max));
            PrgBar.SetValue(static_cast<double>(value));
        });
        if (output.optFile.Value()) {
            cr.Destination = report::Destination::File;
            cr.PrintFileName = file;
        } else {
            cr.Destination =
                output.optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
        }
        // The report runs in the same try as the build, so a failure in either enables Ok and
        // drops the run.
        RunReport(cr, Caption(), stock::kStkValLayout, stock::StkValSettings(asOn, run_.Id()));
    } catch (const std::exception& e) {
        // Ok stays for another try.
        cmdOk.SetEnabled(true);
        DropFailedRun(run_, e);
    }
    // Reached after success and failure alike, because the handler does not throw on.
    PrgBar.SetVisible(false);
    PrgBar.SetMax(1);
}

// ---- the moving items ----

MovingItemsWindow::MovingItemsWindow(std::string name, const char* caption, stock::MovingKind kind)
    : CriteriaWindow(std::move(name), stock::TempTbl1WorkRun(), "(Moving items) "), kind_(kind) {
    SetCaption(caption);
    SetKeyPreview(true);
    SetMDIChild(true);
    SetUpGroupPick(OptPrd, cmbPrdGrp);
    // A caption's place decides the RateBasis that Ok passes, so moving one would make a button
    // name one rate and calculate by another.
    const char* bases[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                           "As Per Master Sales Rate"};
    for (int i = 0; i < 4; ++i) OptVal(i).SetCaption(bases[i]);
    NameOutput(output);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblFrom, dtpFrDt), layout::Field(lblTo, dtpToDt)}),
         layout::Framed(fraGroup, {layout::Row({layout::Item(OptPrd(0)), layout::Item(OptPrd(1))}),
                                   layout::Fill(cmbPrdGrp)}),
         layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)), layout::Item(OptVal(2)),
                                layout::Item(OptVal(3))}),
         output.Layout(), output.FileField(), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // Each handler copies the pointer d, so it keeps its own picker after the loop has ended.
    for (DatePicker* d : {&dtpFrDt, &dtpToDt})
        d->Validate = [d](bool&) { d->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, d->Value())); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

RptFstMovItm::RptFstMovItm()
    : MovingItemsWindow("RptFstMovItm", "Fast Moving Items Report", stock::MovingKind::Fast) {}
RptSlwMovItm::RptSlwMovItm()
    : MovingItemsWindow("RptSlwMovItm", "Slow Moving Items Report", stock::MovingKind::Slow) {}
RptNonMovItm::RptNonMovItm()
    : MovingItemsWindow("RptNonMovItm", "Non Moving Items Report", stock::MovingKind::Non) {}

void MovingItemsWindow::Form_Load() {
    const auto& c = Ctx();
    ResetGroupPick(OptPrd, cmbPrdGrp);
    OptVal(0).SetValue(true);
    output.Reset();
    PrgBar.SetVisible(false);
    dtpFrDt.SetValue(c.dtYrFr);
    dtpToDt.SetValue(DefEndDate(kv::Date::Today()));
    FillGroupPick(cmbPrdGrp);
    cmdOk.SetEnabled(true);
}

void MovingItemsWindow::CriteriaKeyPress(int& KeyAscii) {
    DropApostropheIn(KeyAscii, ActiveControl(), {&cmbPrdGrp});
}

// Shows the message and moves the focus itself, so a caller only has to stop on false. Any
// destination other than File passes without a look at the name.
bool MovingItemsWindow::FileNamed() {
    if (!output.optFile.Value() || BareFileName(kv::Trim(output.txtFileName.Text()))) return true;
    MsgBox("Please enter correct file name.", vbInformation, "Validation message");
    output.txtFileName.SetFocus();
    return false;
}

void MovingItemsWindow::cmdOk_Click() {
    const auto& ctx = Ctx();
    dtpFrDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpFrDt.Value()));
    dtpToDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpToDt.Value()));
    const kv::Date from = dtpFrDt.Value().DateOnly(), to = dtpToDt.Value().DateOnly();
    // Both ends are already fitted to the year, so this tests the dates the build will get. Equal
    // dates pass and give a period of one day.
    if (from.ToIso() > to.ToIso()) {
        MsgBox("From Date Should not be Greater than To Date");
        return;
    }
    const bool fast = kind_ == stock::MovingKind::Fast;
    const std::int64_t groupId = OptPrd(1).Value() ? static_cast<std::int64_t>(kv::Val(cmbPrdGrp.Tag())) : 0;
    // The fast window checks everything first; the slow and non-moving ones
    // find a missing file name only after their build.
    if (fast && OptPrd(1).Value() && groupId == 0) {
        MsgBox("Please select the product group name.", vbInformation, "Validation Message");
        return;
    }
    if (fast && !FileNamed()) return;
    int basis = 0;
    for (int i = 0; i < 4; ++i)
        if (OptVal(i).Value()) basis = i;
    cmdOk.SetEnabled(false);
    PrgBar.SetVisible(true);
    try {
        stock::MakeMovTable({.from = from,
                             .to = to,
                             .groupId = groupId,
                             .basis = static_cast<stock::RateBasis>(basis),
                             .kind = kind_},
                            run_, [this](long value, long max) {
                                PrgBar.SetMax(static_cast<double>(max));
                                PrgBar.SetValue(static_cast<double>(value));
                            });
        // The fast window has passed this test before its build. For the other two it is the first
        // test, and a bad name skips the report although the run's rows are built.
        if (FileNamed()) {
            if (output.optFile.Value()) {
                cr.Destination = report::Destination::File;
                cr.PrintFileName = kv::Trim(output.txtFileName.Text());
            } else {
                cr.Destination =
                    output.optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
            }
            RunReport(cr, Caption(), stock::kStkValLayout, stock::MovSettings(kind_, from, to, run_.Id()));
        }
    } catch (const std::exception& e) {
        // Ok stays for another try.
        cmdOk.SetEnabled(true);
        DropFailedRun(run_, e);
    }
    PrgBar.SetVisible(false);
    PrgBar.SetMax(1);
}
