/*
 * Runs the dialog that prints one trading bill. The opener hands over the keys of the bill and of
 * its purchase line; Ok joins them with the chosen copy, the data paths and the company's details
 * and gets print settings back. The settings are worked out before the output choice is applied,
 * and the report control takes them only after both, so a missing layout name or a refused output
 * ends Ok with nothing printed. The document kind in the working context picks the caption and
 * also goes into the settings.
 */
#include "sales/RptPrnBill.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "sales/TradingBillPrint.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Gives an empty string when the company has no NewMst row. The column name is joined into the SQL
// text because a placeholder can stand only for a value, so callers must pass fixed names; the
// company key is bound.
std::string CompanyValue(const char* column) {
    auto& ctx = Ctx();
    db::Recordset rs;
    rs.Open(ctx.cnSys2, std::string("SELECT ") + column + " FROM NewMst WHERE NewId = ?", {ctx.intNewId});
    return rs.Eof() ? "" : rs[0].ToString();
}

}  // namespace

RptPrnBill::RptPrnBill() : Form("RptPrnBill") {
    SetCaption("Sales Bill/Invoice");
    SetKeyPreview(true);
    // Each frame is its own group of choices.
    for (OptionButton* o : {&opt1, &opt2, &opt3, &opt4}) o->SetContainer(&fraCopies);
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Lets the user leave by Close even while the field being left would fail its validation.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        output.Layout(),
        layout::Framed(fraCopies, {layout::Row({layout::Item(opt1), layout::Item(opt2), layout::Item(opt3),
                                                layout::Item(opt4)})}),
        layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)}),
    }));
}

void RptPrnBill::Form_Load() {
    // Any other kind keeps the caption set by the constructor.
    switch (Ctx().intCurDocId) {
        case 1:
            SetCaption("Delivery Challan Report");
            break;
        case 2:
            SetCaption("Sales Bill/Invoice Report");
            break;
        case 3:
            SetCaption("Quotation Report");
            break;
        default:
            break;
    }
}

void RptPrnBill::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptPrnBill::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Gives the copy as 1 to 4 in button order: with opt3 chosen the loop stops at i = 2 and returns
// 3. With no button chosen, 0 goes into the settings without a message.
int RptPrnBill::ChosenCopy() const {
    const OptionButton* copies[] = {&opt1, &opt2, &opt3, &opt4};
    for (int i = 0; i < 4; ++i)
        if (copies[i]->Value()) return i + 1;
    return 0;
}

void RptPrnBill::cmdOk_Click() {
    auto& ctx = Ctx();
    // Declared outside the try so that the missing-file message can name it.
    std::string layout;
    try {
        // One control serves every Ok, so what the last print set is cleared first.
        Cr.Reset();
        SetRptWindow(Cr);
        const sales::TradingPrint p =
            sales::TradingBillSettings(ctx.cnTrn, ctx.cnSet, ctx.intNewId,
                                       {.docId = ctx.intCurDocId,
                                        .salId = lngSalId,
                                        .purBillId = lngPurBId,
                                        .purPrdId = lngPurPId,
                                        .copy = ChosenCopy()},
                                       {.trn = ctx.strTrnPath, .mst = ctx.strMstPath, .sys = ctx.strSysPath},
                                       {.name = ctx.strCompName,
                                        .add1 = ctx.strCompAdd1,
                                        .add2 = ctx.strCompAdd2,
                                        .city = ctx.strCompCity,
                                        .cstNo = ctx.strCompCSTNo,
                                        .exRegNo = CompanyValue("ExRegNo"),
                                        .eccNo = CompanyValue("ECCNo")});
        layout = p.layout;
        if (layout.empty()) {
            MsgBox("Report file name not found", vbInformation, "Validation Message");
            return;
        }
        if (!output.Apply(Cr)) return;
        Cr.ReportFileName = layout;
        static_cast<report::ReportSettings&>(Cr) = p.main;
        if (p.hasSub) Cr.Subreport(sales::kTradingBillSubreport) = p.sub;
        Cr.PrintReport();
    } catch (const report::Error& e) {
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file is missing.\r\r" + layout, vbInformation, "Information message");
        else
            MsgBox("(Printing) " + e.description() + " " + std::to_string(e.number()) + " " + e.source(),
                   vbInformation, "Information message");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e, "Information message");
    }
}
