/*
 * Asks for a date range, checks it against the open financial year and prints the batch register
 * of one document kind to the screen, the printer or a file. Loading settles the kind and the
 * starting dates, and the destination buttons show or hide the file name box. Ok validates the
 * dates, lets the output block set up the report control, resets that control around the chosen
 * destination and runs the report. A failed run ends in one message box and leaves the window
 * open.
 */
#include "production/RptIsuRecProdBom.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "production/ProductionRegisters.h"
#include "shell/FormValues.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr const char* kRegisterValidation = "Validation Message";

void ShowRegisterFailure(long number, const std::string& description) {
    MsgBox("Dorvane library detected following error.\r\r" + std::to_string(number) + " " + description +
               "\r\rPlease write down the above error number and message, and contact Dorvane support "
               "department. It is recommended that you capture the screen by 'Print Screen' key and save it.",
           vbCritical, "Dorvane internal error(Printing)");
}

}  // namespace

RptIsuRecProdBom::RptIsuRecProdBom() : Form("RptIsuRecProdBom") {
    SetCaption("Report View ");
    SetMDIChild(true);
    SetKeyPreview(true);
    cmdClose.SetCancel(true);
    // Close has to work even while a field would refuse to give up the focus.
    cmdClose.SetCausesValidation(false);
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd/MM/yyyy");
    }
    output.optFile.Click = [this] { ShowFileName(true); };
    output.optScreen.Click = [this] { ShowFileName(false); };
    output.optPrinter.Click = [this] { ShowFileName(false); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
    using namespace layout;
    SetLayout(Column({Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)}), output.Layout(),
                      output.FileField(), Buttons({Item(cmdOk), Item(cmdClose)})}));
}

void RptIsuRecProdBom::Form_Load() {
    // A kind handed over through AssignId before loading wins. Otherwise the context's value is
    // copied once, so later changes to intCurDocId do not reach this window.
    if (kind_ == 0) kind_ = Ctx().intCurDocId;
    Move(2500, 2500, 4605, 4095);
    SetFormDates(*this);
    output.Reset();
    output.fraOut.SetEnabled(true);
    ShowFileName(false);
}

void RptIsuRecProdBom::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptIsuRecProdBom::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptIsuRecProdBom::ShowFileName(bool shown) {
    output.lblFile.SetVisible(shown);
    output.txtFileName.SetVisible(shown);
}

void RptIsuRecProdBom::cmdOk_Click() {
    const auto& c = Ctx();
    // Fixed-width year, month and day make text order equal date order: "20240331" sorts before
    // "20240401". All the comparisons below depend on this format.
    const std::string yrFr = c.dtYrFr.Format("yyyyMMdd"), yrTo = c.dtYrTo.Format("yyyyMMdd");
    const kv::Date from = DTPFrDt.Value().DateOnly(), to = DTPToDt.Value().DateOnly();
    const std::string fr = from.Format("yyyyMMdd"), t = to.Format("yyyyMMdd");
    if (fr < yrFr || fr > yrTo) {
        MsgBox("Out of financial year.", vbInformation, kRegisterValidation);
        DTPFrDt.SetFocus();
        return;
    }
    if (t > yrTo) {
        MsgBox("Out of financial year.", vbInformation, kRegisterValidation);
        DTPToDt.SetFocus();
        return;
    }
    if (t < yrFr) {
        MsgBox("Out of financial year.", vbInformation, kRegisterValidation);
        DTPFrDt.SetFocus();
        return;
    }
    if (fr > t) {
        MsgBox("From Date Should not be Greater than To Date", vbOKOnly);
        return;
    }
    if (!output.Apply(Cr)) return;
    // Taken aside because the reset below returns the control to fresh; the destination set by
    // Apply is put back before the run.
    const auto destination = Cr.Destination;
    const bool toFile = destination == report::Destination::File;
    // The extension is added to whatever was typed, so "issues" becomes "issues.Txt".
    const std::string file = kv::Trim(output.txtFileName.Text()) + ".Txt";
    try {
        Cr.Reset();
        Cr.Destination = destination;
        if (toFile) Cr.PrintFileName = file;
        Cr.Window.state = 2;
        RunReport(Cr, Caption(), production::kBatchRegisterLayout,
                  production::BatchRegisterSettings(from, to, kind_), std::nullopt);
    } catch (const report::Error& e) {
        ShowRegisterFailure(e.number(), e.description());
        return;
    } catch (const db::Error& e) {
        ShowRegisterFailure(e.number(), e.what());
        return;
    } catch (const std::exception& e) {
        // The general handler stays last so that the numbered errors above keep their numbers;
        // what lands here is shown with 0.
        ShowRegisterFailure(0, e.what());
        return;
    }
    // Reached only when the run raised nothing, since each handler returns.
    if (toFile)
        MsgBox("Report Transferd in ' " + (report::ProgramFolder() / file).string() + " ' File Successfully.",
               vbInformation, "Stock Transfer Out Report ( To File )");
}
