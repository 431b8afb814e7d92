#include "stock/StockValuationWindow.h"

#include <exception>

#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"
#include "stock/ProductTree.h"
#include "stock/StockPositionWindows.h"

using namespace ui;

RptStkVal::RptStkVal() : Form("RptStkVal") {
    SetCaption("Stock Valuation Report");
    SetKeyPreview(true);
    SetMDIChild(true);
    OptPrd(0).SetCaption("All");
    OptPrd(1).SetCaption("Selected");
    const char* bases[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                           "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    for (int i = 0; i < 5; ++i) OptVal(i).SetCaption(bases[i]);
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Printer");
    output.optFile.SetCaption("File");
    output.lblFile.SetCaption("File Name :");
    SetLayout(layout::Column(
        {layout::Field(lblDate, dtpDate),
         layout::Framed(fraGroup, {layout::Row({layout::Item(OptPrd(0)), layout::Item(OptPrd(1))}),
                                   layout::Fill(cmbPrdGrp)}),
         layout::Framed(FrVal, {layout::Item(OptVal(0)), layout::Item(OptVal(1)), layout::Item(OptVal(2)),
                                layout::Item(OptVal(3)), layout::Item(OptVal(4))}),
         output.Layout(), output.FileField(), layout::Fill(PrgBar),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    for (int i = 0; i < 2; ++i) OptPrd(i).Click = [this, i] { cmbPrdGrp.SetEnabled(i == 1); };
    cmbPrdGrp.GotFocus = [this] { cmbPrdGrp.SetDroppedDown(true); };
    cmbPrdGrp.Validate = [this](bool& Cancel) { cmbPrdGrp_Validate(Cancel); };
    dtpDate.Validate = [this](bool&) {
        dtpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, dtpDate.Value()));
    };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

void RptStkVal::Form_Load() {
    const auto& c = Ctx();
    OptPrd(0).SetValue(true);
    cmbPrdGrp.SetEnabled(false);
    OptVal(0).SetValue(true);
    output.Reset();
    PrgBar.SetVisible(false);
    dtpDate.SetValue(DefEndDate(kv::Date::Today()));
    cmbPrdGrp.Clear();
    for (const auto& g : stock::SubGroupsByName(c.cnMst, c.intNewId)) cmbPrdGrp.AddItem(g.name);
    cmbPrdGrp.SetTag("");
    cmdOk.SetEnabled(true);
}

void RptStkVal::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock valuation) ", e);
    }
}

void RptStkVal::Form_KeyPress(int& KeyAscii) {
    if (ActiveControl() == &cmbPrdGrp && KeyAscii == '\'') KeyAscii = 0;
    EnterAsTab(ActiveControl(), KeyAscii);
}

void RptStkVal::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptStkVal::cmbPrdGrp_Validate(bool& Cancel) {
    if (kv::Trim(cmbPrdGrp.Text()).empty()) {
        cmbPrdGrp.SetTag("");
        return;
    }
    const auto g = stock::FindSubGroup(Ctx().cnMst, Ctx().intNewId, cmbPrdGrp.Text());
    if (!g) {
        MsgBox("Product Group Name not found.", vbInformation, "validation Message");
        cmbPrdGrp.SetTag("");
        Cancel = true;
        return;
    }
    cmbPrdGrp.SetTag(std::to_string(g->id));
}

void RptStkVal::cmdOk_Click() {
    const auto& ctx = Ctx();
    dtpDate.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, dtpDate.Value()));
    const kv::Date asOn = dtpDate.Value().DateOnly();
    if (asOn.ToIso() > kv::Date::Today().DateOnly().ToIso()) {
        MsgBox("As on Date is greater than currrent date");
        return;
    }
    const std::string file = kv::Trim(output.txtFileName.Text());
    if (output.optFile.Value() && !BareFileName(file)) {
        MsgBox("Please enter correct file name.", vbInformation, "Validation message");
        output.txtFileName.SetFocus();
        return;
    }
    int basis = 0;
    for (int i = 0; i < 5; ++i)
        if (OptVal(i).Value()) basis = i;
    const stock::StkValCriteria c{
        .asOn = asOn,
        .groupId = OptPrd(1).Value() ? static_cast<std::int64_t>(kv::Val(cmbPrdGrp.Tag())) : 0,
        .basis = static_cast<stock::RateBasis>(basis)};
    cmdOk.SetEnabled(false);
    PrgBar.SetVisible(true);
    try {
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
        RunReport(cr, Caption(), stock::kStkValLayout, stock::StkValSettings(asOn, run_.Id()));
    } catch (const std::exception& e) {
        // No half run; Ok stays for another try.
        try {
            run_.Delete(Ctx().cnWork);
        } catch (const std::exception&) {
        }
        cmdOk.SetEnabled(true);
        ShowLibraryInfoBox("(Printing) ", e);
    }
    PrgBar.SetVisible(false);
    PrgBar.SetMax(1);
}
