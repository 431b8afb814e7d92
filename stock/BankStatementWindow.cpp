/*
 * Lets the user choose a period, product groups, a closing filter and an optional rate, and on Ok
 * builds the stock run and prints it. Once the dates pass, the controls are read into one
 * BnkStkCriteria; the builder writes rows from it and the report settings use the same copy, with
 * the id of run_ tying the report to those rows. The rate controls are enabled and disabled with
 * the rate check box.
 */
#include "stock/BankStatementWindow.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

using namespace ui;

rptBnkStkSt::rptBnkStkSt() : StockTreeWindow("rptBnkStkSt", stock::StkMntWorkRun(), 3) {
    SetCaption("Bank Stock Statement");
    SetKeyPreview(true);
    SetMDIChild(true);
    RateBasisOptions(OptVal, &FrVal);
    // These two controls have no place in this window's layout, so they are hidden.
    CboComp.SetVisible(false);
    TxtQty.SetVisible(false);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         layout::Row(
             {layout::Column({layout::Fill(TvwPrd), layout::Item(chSel)}),
              layout::Column({layout::Field(lblSource, cmbSource),
                              layout::Framed(fraStk, {layout::Item(optStk(0)), layout::Item(optStk(1)),
                                                      layout::Item(optStk(2))})}),
              layout::Column({layout::Item(chRate),
                              layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)),
                                                     layout::Item(OptVal(2)), layout::Item(OptVal(3)),
                                                     layout::Item(OptVal(4))}),
                              layout::Field(lblRate, txtRate), output.Layout()})}),
         layout::Fill(Picture1), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    chRate.Click = [this] { chRate_Click(); };
    txtRate.GotFocus = [this] { SelectAllText(txtRate); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void rptBnkStkSt::Form_Load() {
    StartPeriod();
    // A basis is chosen even while rates are off, so ticking the box later finds one button
    // already set.
    OptVal(0).SetValue(true);
    chRate.SetValue(vbUnchecked);
    // Called directly so that the rate controls match the unticked box from the start.
    chRate_Click();
    ShowFresh(Picture1, PrgBar, output);
}

void rptBnkStkSt::CriteriaKeyPress(int& KeyAscii) {
    // The base class sees the key first and may change it; the margin's test then works on what is
    // left, and a key set to 0 is dropped.
    StockTreeWindow::CriteriaKeyPress(KeyAscii);
    // The margin takes "+" to "9", Enter and Backspace.
    if (ActiveControl() == &txtRate && !(KeyAscii >= '+' && KeyAscii <= '9') && KeyAscii != vbKeyReturn &&
        KeyAscii != vbKeyBack)
        KeyAscii = 0;
}

// Only enables or disables: the chosen basis and the typed margin are kept. Criteria still reads
// them with the box off, and the builder then leaves both unused.
void rptBnkStkSt::chRate_Click() {
    const bool on = chRate.Value() == vbChecked;
    FrVal.SetEnabled(on);
    for (int i = 0; i < 5; ++i) OptVal(i).SetEnabled(on);
    txtRate.SetEnabled(on);
}

stock::BnkStkCriteria rptBnkStkSt::Criteria() const {
    stock::BnkStkCriteria c{.from = dtpStartDate.Value().DateOnly(),
                            .to = dtpEndDate.Value().DateOnly(),
                            .groupIds = TickedGroups(),
                            .closing = optStk(0).Value()   ? stock::ClosingFilter::ZeroOrLess
                                       : optStk(1).Value() ? stock::ClosingFilter::NonZero
                                                           : stock::ClosingFilter::All,
                            .withRate = chRate.Value() == vbChecked,
                            .margin = kv::Val(txtRate.Text())};
    // The button's index is cast straight to RateBasis, so the buttons must stand in the enum's
    // order. With no button chosen the default of BnkStkCriteria, LastPurchase, remains.
    for (int i = 0; i < 5; ++i)
        if (OptVal(i).Value()) c.basis = static_cast<stock::RateBasis>(i);
    return c;
}

// Dates are compared as yyyyMMdd text, which sorts in calendar order and ignores the time of day:
// "20240331" is less than "20240401". Both dates must lie in the financial year, its first and
// last days included, and a period of a single day passes.
bool rptBnkStkSt::DatesOk() {
    const auto& ctx = Ctx();
    const std::string from = dtpStartDate.Value().Format("yyyyMMdd"),
                      to = dtpEndDate.Value().Format("yyyyMMdd");
    const std::string yearFrom = ctx.dtYrFr.Format("yyyyMMdd"), yearTo = ctx.dtYrTo.Format("yyyyMMdd");
    if (from < yearFrom || from > yearTo) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        dtpStartDate.SetFocus();
        return false;
    }
    if (to > yearTo || to < yearFrom) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        dtpEndDate.SetFocus();
        return false;
    }
    if (from > to) {
        MsgBox("Start Date can not be greater than End Date", vbInformation, "Validation Message");
        return false;
    }
    return true;
}

void rptBnkStkSt::cmdOk_Click() {
    if (!DatesOk()) return;
    ReportProgress progress(Picture1, PrgBar, "Generating Report. Please Wait ...");
    cmdOk.SetEnabled(false);
    // Read once, before the build, so that the rows, the layout and the report's period come from
    // the same choices.
    const stock::BnkStkCriteria c = Criteria();
    // Each step is guarded: its failure gets the box and the next runs.
    try {
        stock::BuildBnkStkSt(c, run_, [&](long value, long max) { progress.Step(value, max); });
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
    try {
        TextFileOrPreview(cr, output, true);
        // The source takes no part in building the rows; it goes only to the report settings, and
        // its name is passed only when an id above 0 is chosen.
        const std::int64_t source = SourceId();
        RunReport(cr, Caption(), stock::BnkStkLayout(c.withRate),
                  stock::BnkStkSettings(c, run_.Id(), source,
                                        source > 0 ? kv::Trim(cmbSource.Text()) : std::string()),
                  ReportSetUp{.previewButtons = false});
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}
