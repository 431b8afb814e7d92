/*
 * Runs the dialog that prints the quotation whose key the working context holds. Ok takes one of
 * two paths: a text print found by name when the printer and a text size are chosen, otherwise a
 * report whose window, layout, settings and terms subreport are put on one shared control and then
 * printed. The output buttons decide whether the file name box and the print mode frame are open.
 */
#include "sales/RptQuotBill.h"

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "sales/QuotPrint.h"
#include "sales/Quotation.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// A step of Ok that fails shows its box and the next step runs.
template <class Step>
void QuotPrintStep(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        // A database error brings its own source and number; any other exception is shown under
        // the fixed source name with number 0.
        const auto* d = dynamic_cast<const db::Error*>(&e);
        MsgBox("Following internal error has occured\r\r" + std::string(e.what()) + " Source: " +
                   (d ? d->source() : std::string("Kestravon")) + " " + std::to_string(d ? d->number() : 0),
               vbExclamation, "Internal error occured");
    }
}

}  // namespace

RptQuotBill::RptQuotBill() : Form("RptQuotBill") {
    SetCaption("Quotation Report");
    SetKeyPreview(true);
    cmdClose.SetCausesValidation(false);
    // The file name box opens for a file only and the print modes for the printer only; the screen
    // uses neither.
    output.optScreen.Click = [this] {
        output.txtFileName.SetEnabled(false);
        SetModeEnabled(false);
    };
    output.optPrinter.Click = [this] {
        output.txtFileName.SetEnabled(false);
        SetModeEnabled(true);
    };
    output.optFile.Click = [this] {
        output.txtFileName.SetEnabled(true);
        SetModeEnabled(false);
    };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({output.Layout(),
                              layout::Framed(frPrMode, {layout::Item(optTextMode), layout::Item(OptText66),
                                                        layout::Item(OptText86), layout::Item(optWinMode)}),
                              layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
}

void RptQuotBill::Form_Load() {
    SetIcon(Ctx().strIconPath);
    Move(2500, 2500, Width(), Height());
    SetCaption("Quotation Report");
    output.Reset();
    output.txtFileName.SetEnabled(false);
    // Preset although the frame is closed, so that a mode is already chosen when the printer is
    // picked.
    OptText66.SetValue(true);
    SetModeEnabled(false);
}

void RptQuotBill::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptQuotBill::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptQuotBill::SetModeEnabled(bool on) {
    frPrMode.SetEnabled(on);
    // The standard text print has no quotation layout: it stays off.
    for (OptionButton* o : {&OptText66, &OptText86, &optWinMode}) o->SetEnabled(on);
    optTextMode.SetEnabled(false);
}

void RptQuotBill::cmdOk_Click() {
    const auto& c = Ctx();
    const long key = c.lngCurSpId;
    // The output must be tested as well: 6 X 6 stays chosen while its frame is closed, so without
    // the test a screen print would go the text way.
    if (output.optPrinter.Value() && (OptText66.Value() || OptText86.Value())) {
        QuotPrintStep([&] {
            const char* name = OptText66.Value() ? "PrintBill6X6" : "PrintBill8X6";
            if (const sales::QuotTextPrint* print = sales::FindQuotTextPrint(name))
                (*print)(c.intCurDocId, key);
        });
        return;
    }
    std::string layout;
    // If this lookup throws, layout stays empty, so the message below follows and Ok ends.
    QuotPrintStep([&] { layout = sales::QuotPrintFormat(c.cnSet, c.intNewId, c.intCurDocId); });
    if (layout.empty()) {
        MsgBox(
            "Printing format for this has not been set.\r\n\r\nGo to menu 'Utilities\\Document print format "
            "setting', set the format and proceed.",
            vbInformation, "Validation Message");
        return;
    }
    QuotPrintStep([&] {
        Cr.Reset();
        SetRptWindow(Cr);
        Cr.Window.title = Caption();
        Cr.ReportFileName = layout;
    });
    // Not wrapped in QuotPrintStep: a return inside the step's lambda would end only that step,
    // not Ok.
    if (!output.Apply(Cr)) return;
    QuotPrintStep([&] {
        // Stays empty unless the layout is the parts layout, compared without regard to case or
        // outer spaces.
        std::optional<sales::QuotPartCaptions> captions;
        if (kv::IEquals(kv::Trim(layout), sales::kQuotPartsLayout))
            captions = sales::ReadQuotPartCaptions(c.cnMst351, c.intNewId);
        static_cast<report::ReportSettings&>(Cr) = sales::QuotPrintSettings(layout, key, dblQtnNet, captions);
        Cr.Subreport(sales::kQuotTermsSubreport) = sales::QuotTermsSettings(key);
    });
    QuotPrintStep([&] { Cr.PrintReport(); });
}
