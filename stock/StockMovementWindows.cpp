/*
 * Takes the report's options from the user, has the run built from them and shows it as a list or
 * through a report layout. The option window and the transaction options share the class lists in
 * the working context: one copies them into its criteria, the other replaces them. A list window
 * is handed no run when it opens; it finds the window that built it through the context's
 * intCurDocId and reads the run id, dates and column choices from there. That number must
 * therefore be set, and the run built, before a list is shown.
 */
#include "stock/StockMovementWindows.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

// The numbers an opener puts in intCurDocId before showing a list; rptStkMntTree::cmdOk_Click
// writes 1 for its own window.
constexpr int kOwnerTree = 1;
constexpr int kOwnerTreeSel = 2;

// The window whose run a list shows, by the kind its opener set.
const StkMntOwner* Owner() {
    const int kind = Ctx().intCurDocId;
    const char* name = kind == kOwnerTree      ? "rptStkMntTree"
                       : kind == kOwnerTreeSel ? "rptStkMntTreeSel"
                                               : nullptr;
    if (!name) return nullptr;
    // Null also comes back when the named window is not loaded or does not implement StkMntOwner,
    // so callers must test the result. The pointer is good only while that window exists.
    for (Form* f : LoadedForms())
        if (f->Name() == name) return dynamic_cast<const StkMntOwner*>(f);
    return nullptr;
}

}  // namespace

// ---- the option window ----

rptStkMntTree::rptStkMntTree() : StockTreeWindow("rptStkMntTree", stock::StkMntWorkRun()) {
    SetCaption("Stock Movement Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    for (Control* c :
         {static_cast<Control*>(&OptAll), static_cast<Control*>(&OptNonMov), static_cast<Control*>(&OptMov)})
        c->SetContainer(&fraMove);
    OptSimple.SetContainer(&fraLayout);
    OptDetail.SetContainer(&fraLayout);
    RateBasisOptions(OptVal, &FrVal);
    output.optPrinter.SetCaption("&Print Preview");
    chkPhyStk.SetVisible(false);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         layout::Row({layout::Column({layout::Fill(TvwPrd), layout::Item(chSel)}),
                      layout::Column({layout::Field(lblSource, cmbSource), ClosingFrame(),
                                      layout::Framed(fraMove, {layout::Item(OptAll), layout::Item(OptNonMov),
                                                               layout::Item(OptMov)}),
                                      layout::Framed(fraLayout, {layout::Row({layout::Item(OptSimple),
                                                                              layout::Item(OptDetail)})})}),
                      layout::Column({layout::Item(chRate),
                                      layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)),
                                                             layout::Item(OptVal(2)), layout::Item(OptVal(3)),
                                                             layout::Item(OptVal(4))}),
                                      layout::Item(ChkSalQty), layout::Item(chkExSh),
                                      layout::Item(CmdTransOpt), output.Layout()})}),
         layout::Fill(Picture1), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));

    chRate.Click = [this] { chRate_Click(); };
    CmdTransOpt.Click = [] { Get<FrmTransOpt>("FrmTransOpt").Show(vbModal); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void rptStkMntTree::Form_Load() {
    StartPeriod();
    OptVal(0).SetValue(true);
    OptDetail.SetValue(true);
    OptAll.SetValue(true);
    chRate.SetValue(vbUnchecked);
    // Called directly so that the rate options are disabled to match the cleared box as the window
    // opens.
    chRate_Click();
    ShowFresh(Picture1, PrgBar, output);
}

void rptStkMntTree::chRate_Click() {
    // The chosen basis stays set while disabled; BuildStkMnt ignores it unless value is on.
    const bool on = chRate.Value() == vbChecked;
    FrVal.SetEnabled(on);
    for (int i = 0; i < 5; ++i) OptVal(i).SetEnabled(on);
}

stock::StkMntCriteria rptStkMntTree::Criteria() const {
    stock::StkMntCriteria c{.from = dtpStartDate.Value().DateOnly(),
                            .to = dtpEndDate.Value().DateOnly(),
                            .groupIds = TickedGroups(),
                            .sourceId = SourceId()};
    ClosingFilter(c);
    c.movement = OptMov.Value()      ? stock::MovementFilter::Moved
                 : OptNonMov.Value() ? stock::MovementFilter::NonMoving
                                     : stock::MovementFilter::All;
    c.simple = OptSimple.Value();
    c.value = StkMntValue();
    // The index is the enumerator's number, so the OptVal buttons must keep the order of
    // RateBasis: OptVal(0) is LastPurchase and OptVal(4) is RevisedPurchase.
    for (int i = 0; i < 5; ++i)
        if (OptVal(i).Value()) c.basis = static_cast<stock::RateBasis>(i);
    c.salesQty = StkMntSales();
    c.excessShortage = StkMntExcessShortage();
    // ChkDates fills in the default classes, so it has to run first; lists still empty here would
    // count no receipts or issues.
    c.receipts = Ctx().strRctTypes;
    c.issues = Ctx().strIsuTypes;
    return c;
}

bool rptStkMntTree::ChkDates() {
    auto& ctx = Ctx();
    // Besides checking dates, this method settles the class lists. It works on the context itself,
    // so the defaults stay there for later runs.
    stock::DefaultTransClasses(ctx.strRctTypes, ctx.strIsuTypes);
    if (!ChkInYear(dtpStartDate.Value())) {
        dtpStartDate.SetFocus();
        return false;
    }
    if (!ChkInYear(dtpEndDate.Value())) return false;
    // Compared by day, so a start later in the same day than the end is accepted.
    if (dtpStartDate.Value().DateOnly() > dtpEndDate.Value().DateOnly()) {
        MsgBox("Start Date can not be greater than End Date", vbInformation, "Validation Message");
        return false;
    }
    return true;
}

void rptStkMntTree::cmdOk_Click() {
    // Each step after the checks is guarded: its failure gets the box and the next runs.
    const auto guarded = [](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Printing) ", e);
        }
    };
    guarded([this] { FitDates(); });
    if (!ChkDates()) return;
    // Held in an optional so that it can be ended early, before the list opens.
    std::optional<ReportProgress> progress(std::in_place, Picture1, PrgBar, "Generating Report please Wait.");
    // Taken once, after the checks, so that the run, the choice of list and the layout all follow
    // the same options.
    const stock::StkMntCriteria c = Criteria();
    cmdOk.SetEnabled(false);
    if (!BuildRun(progress, cmdOk,
                  [&](const stock::RunProgress& step) { stock::BuildStkMnt(c, run_, step); }))
        return;
    if (output.optScreen.Value()) {
        // The list is modal and holds this method until it is closed, so the progress display has
        // to go first.
        progress.reset();
        // Owner looks this up as the list loads, so it has to name this window by then.
        Ctx().intCurDocId = 1;
        guarded([&] { ShowStkMntList(c.simple); });
        cmdOk.SetEnabled(true);
        return;
    }
    guarded([&] {
        // Left empty without a supplier; StkMntSettings prints All in that case.
        std::string sourceName = c.sourceId > 0 ? kv::Trim(cmbSource.Text()) : std::string();
        TextFileOrPreview(cr, output);
        RunReport(cr, Caption(), stock::StkMntLayout(c.simple, c.value, c.salesQty, c.excessShortage),
                  stock::StkMntSettings(c, run_.Id(), sourceName));
    });
}

void ShowStkMntList(bool simple) {
    if (simple)
        Get<LVWStkMntSmpl>("LVWStkMntSmpl").Show(vbModal);
    else
        Get<LVWStkMnt>("LVWStkMnt").Show(vbModal);
}

// ---- transaction options ----

FrmTransOpt::FrmTransOpt() : Form("FrmTransOpt") {
    SetCaption("Transaction option");
    SetLayout(layout::Column({layout::Item(chkOpening), layout::Item(chkShortage), layout::Item(chkExcess),
                              layout::Item(chkPurRet), layout::Item(chkPurchase), layout::Item(chkGRN),
                              layout::Item(chkSales), layout::Item(chkSalRet), layout::Item(chkChallan),
                              layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    cmdOk.Click = [this] {
        const auto on = [](const CheckBox& b) { return b.Value() == vbChecked; };
        // Replaces both context lists outright, for the next run to read; Cancel leaves them as
        // they were.
        stock::TransClasses({.opening = on(chkOpening),
                             .shortage = on(chkShortage),
                             .excess = on(chkExcess),
                             .purchaseReturn = on(chkPurRet),
                             .purchaseVoucher = on(chkPurchase),
                             .grn = on(chkGRN),
                             .salesInvoice = on(chkSales),
                             .salesReturn = on(chkSalRet),
                             .deliveryChallan = on(chkChallan)},
                            Ctx().strRctTypes, Ctx().strIsuTypes);
        Unload();
    };
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
}

void FrmTransOpt::Form_Load() {
    // The boxes start clear instead of showing the lists in force, so Ok with nothing ticked
    // empties both lists and the next run goes back to the default classes.
    for (CheckBox* b : {&chkOpening, &chkShortage, &chkExcess, &chkPurRet, &chkPurchase, &chkGRN, &chkSales,
                        &chkSalRet, &chkChallan})
        b->SetValue(vbUnchecked);
}

// ---- the list windows ----

StkMntList::StkMntList(std::string name, bool simple)
    : StockRunList(std::move(name), "Stock Movement"), simple_(simple) {}

void StkMntList::Form_Load() {
    ClearList();
    const StkMntOwner* owner = Owner();
    // Only the sales and excess choices of rptStkMntTree are followed; for another owner those
    // columns get width 0.
    const bool ofTree = owner && Ctx().intCurDocId == kOwnerTree;
    auto& cols = lvwLedger.ColumnHeaders;
    if (simple_) {
        cols.Add("Products", 5000);
        cols.Add("Prod Code", 1200);
        cols.Add("Unit", 700);
        cols.Add("Location", 1500, lvwColumnRight);
        cols.Add("Closng Stk", 1100, lvwColumnRight);
        cols.Add("Value", 1200, lvwColumnRight);
        cols.Add("PrdId", 0);
    } else {
        // A width of 0 hides a column but keeps its place, since StkMntListLines delivers 14 cells
        // whatever the options are.
        const int sales = ofTree && owner->StkMntSales() ? 1300 : 0;
        const int excess = ofTree && owner->StkMntExcessShortage() ? 1300 : 0;
        cols.Add("Products", 4500);
        cols.Add("Prod Code", 1200);
        cols.Add("Unit", 700);
        cols.Add("Openig Stock", 1300, lvwColumnRight);
        cols.Add("Prodn Qty", 0, lvwColumnRight);
        cols.Add("Total Receipt", 1300, lvwColumnRight);
        cols.Add("Total Issued", 1300, lvwColumnRight);
        cols.Add("Closing Stock", 1500, lvwColumnRight);
        cols.Add("Value", 1300, lvwColumnRight);
        cols.Add("Sales Qty", sales, lvwColumnRight);
        cols.Add("Sales Value", sales, lvwColumnRight);
        cols.Add("PrdId", 0);
        cols.Add("Excess Qty", excess);
        cols.Add("Short Qty", excess);
    }
    // Columns count from 1, so 6 and 9 are Value in the two lists. This overrides the width given
    // above and must precede the sum below: the simple list comes to 11300 with values and 10100
    // without.
    cols.SetWidth(simple_ ? 6 : 9, owner && owner->StkMntValue() ? 1200 : 0);
    // Wide enough for every column shown, with room for the scroll bar.
    int width = 600;
    for (int i = 1; i <= cols.Count(); ++i) width += cols(i).Width;
    SetWidth(width);
    SetHeight(6600);
    // With no window to read from, the list shows a lone grand total of zeros; back is valid
    // because that line is added even for no rows.
    if (!owner) {
        AddLine(stock::StkMntListLines({}, simple_).back());
        return;
    }
    lblHdng.SetCaption(stock::StkMntHeading(owner->StkMntFrom(), owner->StkMntTo()));
    for (const auto& line :
         stock::StkMntListLines(stock::StkMntRows(Ctx().cnWork, owner->StkMntRunId()), simple_))
        AddLine(line);
}

void StkMntList::AddLine(const stock::ListLine& line) {
    // The figures from the opening stock (or the closing stock) on are bold in the row's colour.
    AddStockListLine(lvwLedger, line, simple_ ? 4 : 3, simple_ ? 5 : 9);
}
