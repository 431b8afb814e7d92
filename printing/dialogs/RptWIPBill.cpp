/*
 * Sends the current stock document out, either as text to the printer or through a report file.
 * cmdOk_Click picks the path from the option buttons, checks what that path needs and stops at the
 * first thing lacking. Document kind, key and amount in words are read from the working context at
 * OK, so they must be set by then. OutputChosen keeps the enabled controls in step with the
 * destination.
 */
#include "printing/dialogs/RptWIPBill.h"

#include "document/print/PrintFormats.h"
#include "platform/base/Text.h"
#include "platform/report/ReportError.h"
#include "printing/dialogs/StockDocReport.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

RptWIPBill::RptWIPBill() : Form("RptWIPBill") {
    SetCaption("Report View");
    SetKeyPreview(true);
    cmdClose.SetCausesValidation(false);
    cmdClose.SetCancel(true);
    for (OptionButton* o : {&output.optScreen, &output.optPrinter, &output.optFile}) {
        o->Click = [this] { OutputChosen(); };
        // Focus landing on the option already chosen refreshes the controls; passing over another
        // one changes nothing.
        o->GotFocus = [this, o] {
            if (o->Value()) OutputChosen();
        };
    }
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        output.Layout(),
        layout::Framed(frPrMode, {layout::Row({layout::Item(optTextMode), layout::Item(optWinMode)})}),
        layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)}),
    }));
}

void RptWIPBill::Form_Load() {
    Move(2500, 2500);
    output.Reset();
    optTextMode.SetValue(true);
    // Brings the enabled states in line with the options just set, without relying on their Click.
    OutputChosen();
}

void RptWIPBill::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptWIPBill::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptWIPBill::OutputChosen() {
    output.txtFileName.SetEnabled(output.optFile.Value());
    for (Control* c : std::initializer_list<Control*>{&frPrMode, &optTextMode, &optWinMode})
        c->SetEnabled(output.optPrinter.Value());
}

void RptWIPBill::cmdOk_Click() {
    auto& c = Ctx();
    const int kind = c.intCurDocId;
    // Text mode is switched on at load whatever the destination, and OutputChosen only enables or
    // disables its button, so the printer has to be tested too. Otherwise a screen preview would
    // go out as text.
    if (output.optPrinter.Value() && optTextMode.Value()) {
        const int code = document::TextFormatCode(c.cnSet, c.intNewId, kind, ShowNotice);
        if (code <= 0) {
            MsgBox("Please define the Printing format.", vbInformation, "Information Message");
            return;
        }
        // A code without a layout of these documents prints nothing.
        printing::PrintStockDocText(code, ShowNotice);
        return;
    }
    // A typed file goes into the program folder only, and never over one of its databases.
    if (output.optFile.Value() && !ResolveOutputFile(output.txtFileName.Text())) {
        MsgBox("Please enter correct file name.", vbInformation, "Validation message");
        output.txtFileName.SetFocus();
        return;
    }
    if (!output.Apply(Cr)) return;
    const auto [layout, heading] = GetRptFileHdng(kind, kReportLayout);
    if (layout.empty()) {
        MsgBox("Please set Report File", vbInformation, "Validation Message");
        return;
    }
    try {
        report::ReportSettings settings = printing::StockDocSettings(
            kind, c.lngCurSpId, heading, c.strAmtWords, printing::CurrentStockDocCompany());
        settings.Password = "\n" + c.strDbPass;
        RunReport(Cr, Caption(), layout, settings);
    } catch (const report::Error& e) {
        // Caught ahead of the general handler to keep the report error's number and source, which
        // a plain exception lacks.
        MsgBox("(Printing) " + std::to_string(e.number()) + " " + e.description() + " " + e.source(),
               vbInformation, "Information message");
    } catch (const std::exception& e) {
        MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
    }
}
