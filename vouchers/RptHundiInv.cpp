/*
 * Opens a small output window and, at Ok, prints the layout chosen by intDecideReport for the
 * hundi the opener is showing.
 */
#include "vouchers/RptHundiInv.h"

#include "document/voucher/RptVoucherWP.h"
#include "platform/base/Text.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "vouchers/Hundi.h"

using namespace ui;

RptHundiInv::RptHundiInv() : OutputWindow("RptHundiInv") { SetCaption("Hundi Invoice Report"); }

void RptHundiInv::Form_Load() {
    Move(2500, 1500, 5340, 3120);
    output.Reset();
}

void RptHundiInv::cmdOk_Click() {
    // The hundi on display at this moment.
    const Shown hundi = shown ? shown() : Shown{};
    // Taken from one snapshot, so all three values belong to the same hundi. Without a callback
    // they are 0, 0 and an empty prefix.
    const long party = hundi.party, docNo = hundi.docNo;
    const std::string& prefix = hundi.prefix;
    try {
        // A false result ends the click without printing.
        if (!output.Apply(Cr)) return;
        RunReport(Cr, Caption(), vouchers::HundiLayout(intDecideReport),
                  vouchers::HundiReportSettings(intDecideReport, party, prefix, docNo,
                                                vouchers::CurrentPrintCompany()));
    } catch (const std::exception& e) {
        MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
    }
}
