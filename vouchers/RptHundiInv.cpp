#include "vouchers/RptHundiInv.h"

#include "platform/base/Text.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "vouchers/Hundi.h"

using namespace ui;

RptHundiInv::RptHundiInv() : Form("RptHundiInv") {
    SetCaption("Hundi Invoice Report");
    SetKeyPreview(true);
    SetLayout(layout::Column(
        {layout::Framed(fraOut, {layout::Row({layout::Item(optScreen), layout::Item(optPrinter),
                                              layout::Item(optFile)})}),
         layout::Field(lblFileName, txtFileName),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void RptHundiInv::Form_Load() {
    Move(2500, 1500, 5340, 3120);
    optScreen.SetValue(true);
}

void RptHundiInv::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void RptHundiInv::cmdOk_Click() {
    // The hundi on display at this moment.
    const Shown hundi = shown ? shown() : Shown{};
    const long party = hundi.party, docNo = hundi.docNo;
    const std::string& prefix = hundi.prefix;
    try {
        cr.Reset();
        SetRptWindow(cr);
        cr.Window.title = Caption();
        static_cast<report::ReportSettings&>(cr) =
            hundi::HundiReportSettings(intDecideReport, party, prefix, docNo);
        cr.ReportFileName = hundi::HundiLayout(intDecideReport);
        if (!SetRptDestination(cr, optPrinter, optFile, txtFileName)) return;
        cr.PrintReport();
    } catch (const std::exception& e) {
        MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
    }
}
