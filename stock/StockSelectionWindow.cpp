/*
 * Runs the option window of a stock movement report whose products come either from sub groups
 * ticked in the tree or from a comma-separated id list picked in a modal search. Two fields carry
 * that choice: a tick in the tree empties the list, and a newly started list unticks the tree. Ok
 * checks the dates, gathers the controls into one criteria value and has the matching builder
 * write a work run. The run is then shown as a list or handed to the report by its id.
 */
#include "stock/StockSelectionWindow.h"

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
constexpr int kSelOwnerTreeSel = 2;
}

rptStkMntTreeSel::rptStkMntTreeSel() : StockTreeWindow("rptStkMntTreeSel", stock::StkMntWorkRun()) {
    SetCaption("Stock Movement Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    OptSimple.SetContainer(&fraLayout);
    OptDetail.SetContainer(&fraLayout);
    RateBasisOptions(OptVal, &FrVal);
    // TextFileOrPreview is called below without its printer flag, so choosing this button opens
    // the preview window and prints nothing directly.
    output.optPrinter.SetCaption("&Print Preview");
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         layout::Row({layout::Column({layout::Fill(TvwPrd), layout::Item(chSel), layout::Item(CmdAdv)}),
                      layout::Column({layout::Field(lblSource, cmbSource), ClosingFrame(),
                                      layout::Framed(fraLayout, {layout::Row({layout::Item(OptSimple),
                                                                              layout::Item(OptDetail)})})}),
                      layout::Column({layout::Item(chRate),
                                      layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)),
                                                             layout::Item(OptVal(2)), layout::Item(OptVal(3)),
                                                             layout::Item(OptVal(4))}),
                                      layout::Item(chkPhyStk), output.Layout()})}),
         layout::Fill(Picture1), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // A hand tick in the tree sets the tree as the source of the products.
    auto cascade = TvwPrd.NodeCheck;
    // The base constructor has already set a handler here, the one that passes a main group's
    // state to its sub groups. It is copied first and called last; without that, replacing the
    // handler would end the cascade. An untick runs the cascade alone and leaves a picked list in
    // force.
    TvwPrd.NodeCheck = [this, cascade](Node& node) {
        if (node.Checked()) {
            blnTreeSel = true;
            strPrdList.clear();
        }
        if (cascade) cascade(node);
    };
    chRate.Click = [this] { FrVal.SetEnabled(chRate.Value() == vbChecked); };
    chkPhyStk.Click = [this] { chkPhyStk_Click(); };
    CmdAdv.Click = [this] { CmdAdv_Click(); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void rptStkMntTreeSel::Form_Load() {
    StartPeriod();
    OptVal(0).SetValue(true);
    OptDetail.SetValue(true);
    chRate.SetValue(vbUnchecked);
    // Disabled outright, so the starting state does not depend on SetValue raising Click for a box
    // that was already unticked.
    FrVal.SetEnabled(false);
    strPrdList.clear();
    blnTreeSel = false;
    ShowFresh(Picture1, PrgBar, output);
}

bool PickProducts(std::string& list) {
    auto& ctx = Ctx();
    // Emptied before the modal search opens, so ids left from an earlier search cannot be taken
    // for a new pick when this one is closed without a choice.
    ctx.strSelPrdIds.clear();
    Get<Form>("frmSrchMultiPrd").Show(vbModal);
    const std::string picked = ctx.strSelPrdIds;
    if (picked.empty()) return false;
    if (!list.empty()) {
        // Ids are joined as they come, without a check for duplicates: "3,8" and a pick of "5"
        // give "3,8,5". The result is false because the list was already the source.
        list += "," + picked;
        return false;
    }
    list = picked;
    // A pick of blanks alone is stored but does not count as a started list; cmdOk_Click trims in
    // the same way and then builds by group.
    return !kv::Trim(list).empty();
}

void rptStkMntTreeSel::CmdAdv_Click() {
    if (!PickProducts(strPrdList)) return;
    // Reached only when a list was started. The ticks go so that the tree no longer shows a choice
    // the list has replaced.
    chSel.SetValue(vbUnchecked);
    for (int i = 1; i <= TvwPrd.Nodes.Count(); ++i) TvwPrd.Nodes(i).SetChecked(false);
    blnTreeSel = false;
}

void rptStkMntTreeSel::chkPhyStk_Click() {
    // The filters lock without changing: a choice made before still applies.
    const bool on = chkPhyStk.Value() != vbChecked;
    for (int i = 0; i < 4; ++i) optStk(i).SetEnabled(on);
    for (Control* c :
         std::initializer_list<Control*>{&lblSource, &cmbSource, &CboComp, &TxtQty, &FrVal, &chRate})
        c->SetEnabled(on);
    for (int i = 0; i < 5; ++i) OptVal(i).SetEnabled(on);
}

stock::StkMntCriteria rptStkMntTreeSel::Criteria() const {
    // The ticked groups are filled in even when a picked list decides the products; cmdOk_Click
    // settles which of the two is used by the builder it calls.
    stock::StkMntCriteria c{.from = dtpStartDate.Value().DateOnly(),
                            .to = dtpEndDate.Value().DateOnly(),
                            .groupIds = TickedGroups(),
                            .sourceId = SourceId()};
    ClosingFilter(c);
    c.simple = OptSimple.Value();
    c.value = StkMntValue();
    // The button's index is cast straight to the enum, so OptVal(2) gives the basis with value 2.
    // With no button chosen, the basis keeps the default of the criteria.
    for (int i = 0; i < 5; ++i)
        if (OptVal(i).Value()) c.basis = static_cast<stock::RateBasis>(i);
    return c;
}

bool rptStkMntTreeSel::DatesOk() {
    if (!ChkInYear(dtpStartDate.Value())) {
        dtpStartDate.SetFocus();
        return false;
    }
    if (!ChkInYear(dtpEndDate.Value())) return false;
    // Text in the form yyyyMMdd sorts in calendar order and leaves out the time of day, so a
    // period that starts and ends on one day passes.
    if (dtpStartDate.Value().Format("yyyyMMdd") > dtpEndDate.Value().Format("yyyyMMdd")) {
        MsgBox("Start Date can not be greater than End Date", vbInformation, "Validation Message");
        return false;
    }
    return true;
}

void rptStkMntTreeSel::cmdOk_Click() {
    if (!DatesOk()) return;
    // Held in an optional so that the screen branch can end the progress early; on the other paths
    // it lasts until the method returns.
    std::optional<ReportProgress> shown(std::in_place, Picture1, PrgBar, "Generating Report please Wait.");
    const stock::StkMntCriteria c = Criteria();
    const auto progress = [&](long value, long max) { shown->Step(value, max); };
    // Each step is guarded: its failure gets the box and the next runs.
    try {
        // The list is used only if it holds more than blanks and no tick came after it. "3,8" with
        // blnTreeSel false builds by product; an empty list builds by group, even with nothing
        // ticked.
        if (!kv::Trim(strPrdList).empty() && !blnTreeSel)
            stock::BuildStkMntByPrd(c, strPrdList, run_, progress);
        else
            stock::BuildStkMntByGrp(c, run_, progress);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
    if (output.optScreen.Value()) {
        // The progress ends before the list opens. The progress lambda refers to this object, so
        // it must not be called after this point.
        shown.reset();
        Ctx().intCurDocId = kSelOwnerTreeSel;
        try {
            ShowStkMntList(c.simple);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Printing) ", e);
        }
        cmdOk.SetEnabled(true);
        return;
    }
    try {
        TextFileOrPreview(cr, output);
        // The physical stock layout outranks the simple or detail choice and the value option,
        // which pick a layout only when its box is not ticked.
        const std::string layout = chkPhyStk.Value() == vbChecked
                                       ? std::string(stock::kPhysicalStockLayout)
                                       : stock::StkMntLayout(c.simple, c.value, false, false);
        RunReport(
            cr, Caption(), layout,
            stock::StkMntSettings(c, run_.Id(), c.sourceId > 0 ? kv::Trim(cmbSource.Text()) : std::string()),
            ReportSetUp{.previewButtons = false});
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}
