/*
 * Runs one of two reports from the same form, chosen by bSales: the daily stock account of a
 * product, or the excise report of bills. Form_Load arranges the controls for the chosen report,
 * and cmdOk_Click checks the input, builds the run if the report needs one, sets the destination
 * and prints. The product's id travels in the Tag of txtPrdCode, which links product selection to
 * the build.
 */
#include "stock/DailyStockWindow.h"

#include <exception>
#include <string>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/report/ReportError.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "stock/StockPositionWindows.h"

using namespace ui;

namespace {
constexpr const char* kDailyValidation = "Validation Message";
}  // namespace

RptDailyStock::RptDailyStock()
    : CriteriaWindow("RptDailyStock", stock::DailyStockWorkRun(), "(Daily stock) ") {
    SetCaption("Daily Stock Account");
    SetKeyPreview(true);
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Framed(fraProduct, {layout::Row({layout::Item(lblProduct), layout::Item(txtPrdCode),
                                                  layout::Fill(cboProduct)})}),
         layout::Framed(frmSP, {layout::Row({layout::Item(optSales), layout::Item(optPurchase)})}),
         layout::Row({layout::Field(lblFrom, DTPFrDt), layout::Field(lblTo, DTPToDt)}),
         layout::Framed(fraOut, {layout::Row({layout::Item(optFile), layout::Item(optPrinter),
                                              layout::Item(optScreen), layout::Fill(txtFileName)})}),
         layout::Fill(PrgBar1), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    txtPrdCode.GotFocus = [this] { SelectAllText(txtPrdCode); };
    txtPrdCode.Validate = [this](bool& Cancel) { txtPrdCode_Validate(Cancel); };
    // The list opens as soon as it gets the focus, so a product can be picked without another
    // click.
    cboProduct.GotFocus = [this] { cboProduct.SetDroppedDown(true); };
    cboProduct.Validate = [this](bool& Cancel) { cboProduct_Validate(Cancel); };
    OkAndClose(*this, cmdOk, cmdClose, [this] { cmdOk_Click(); });
}

void RptDailyStock::Form_Load() {
    const auto& c = Ctx();
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(c.dtYrTo);
    PrgBar1.SetValue(0);
    PrgBar1.SetVisible(false);
    optScreen.SetValue(true);
    // bSales is read here, so it must be set before the form loads. The Sales and Purchase choice
    // shows only for the excise report, and the product controls only for the stock account.
    frmSP.SetVisible(bSales);
    if (bSales) {
        cboProduct.SetVisible(false);
        txtPrdCode.SetVisible(false);
        lblProduct.SetVisible(false);
        optSales.SetValue(true);
        SetCaption("Excise Duty and Education Cess");
    } else {
        // An empty Tag means that no product is chosen yet; cmdOk_Click reads it as 0 and asks for
        // one.
        txtPrdCode.SetTag("");
    }
    cboProduct.Clear();
    for (const auto& p : masters::Products(c.cnMst, c.intNewId)) cboProduct.AddItem(p.name);
}

void RptDailyStock::Form_Activate() {
    // The focus moves only to a control that can take it.
    if (DTPToDt.Enabled() && DTPToDt.Visible()) DTPToDt.SetFocus();
}

void RptDailyStock::CriteriaKeyPress(int& KeyAscii) {
    DropApostropheIn(KeyAscii, ActiveControl(), {&txtPrdCode, &cboProduct});
}

// The code box and the name list are validated with the same pair of controls, so either one can
// be used to choose the product.
void RptDailyStock::txtPrdCode_Validate(bool& Cancel) {
    ProductCodeValidate(txtPrdCode, cboProduct, kDailyValidation, Cancel);
}

void RptDailyStock::cboProduct_Validate(bool& Cancel) {
    ProductNameValidate(txtPrdCode, cboProduct, kDailyValidation, Cancel);
}

void RptDailyStock::cmdOk_Click() {
    if (!PeriodChecked(DTPFrDt, DTPToDt)) return;
    // The id comes from the Tag, not from the code the user sees in the box.
    const auto prdId = static_cast<std::int64_t>(kv::Val(txtPrdCode.Tag()));
    if (!bSales && prdId == 0) {
        MsgBox("Select Product Name.", vbInformation, kDailyValidation);
        txtPrdCode.SetFocus();
        return;
    }
    const kv::Date fromDate = DTPFrDt.Value().DateOnly(), toDate = DTPToDt.Value().DateOnly();
    const char* layout = bSales ? stock::kExciseLayout : stock::kDailyStockLayout;
    try {
        // The excise report selects bills directly, so there are no rows to build and no progress
        // to show.
        if (!bSales) {
            PrgBar1.SetVisible(true);
            stock::BuildDailyStock(prdId, run_, [this](long value, long max) {
                // The maximum is set before the value, so that the value falls within the bar's
                // range from the first step.
                PrgBar1.SetMax(static_cast<double>(max));
                PrgBar1.SetValue(static_cast<double>(value));
            });
            PrgBar1.SetValue(0);
            PrgBar1.SetVisible(false);
        }
        const std::string file = kv::Trim(txtFileName.Text());
        if (optFile.Value()) {
            if (!BareFileName(file)) {
                MsgBox("Please enter correct file name.", vbInformation, "Validation message");
                txtFileName.SetFocus();
                return;
            }
            Cr.Destination = report::Destination::File;
            Cr.PrintFileName = file;
        } else {
            // Without File or Printer the report goes to a window, which is the choice Form_Load
            // sets.
            Cr.Destination = optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
        }
        RunReport(Cr, Caption(), layout,
                  bSales ? stock::ExciseSettings(optSales.Value(), fromDate, toDate)
                         : stock::DailyStockSettings(fromDate, toDate, run_.Id()));
    } catch (const report::Error& e) {
        PrgBar1.SetVisible(false);
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox(std::string("Following file is missing.\r\r") + layout, vbInformation,
                   "Information message");
        else
            ShowLibraryInfoBox("(Printing) ", e, "Information message");
    } catch (const std::exception& e) {
        PrgBar1.SetVisible(false);
        ShowLibraryInfoBox("(Printing) ", e, "Information message");
    }
}
