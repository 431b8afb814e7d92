/*
 * Runs the print dialog of one account voucher. The openers pass the kind and key through the
 * shared working context, and the window reads both again at each Ok. Ok then takes one of two
 * paths: a text print, when the printer and text mode are both chosen, or a report layout run
 * through Cr. Errors from either path end in a message and leave the window open.
 */
#include "document/voucher/RptVoucherWP.h"

#include "document/voucher/VoucherPrints.h"
#include "platform/base/Text.h"
#include "platform/report/ReportError.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kReportClass = 1;
constexpr int kTextClass = 2;

// A kind without its own title, such as 137, gets the general "Report View".
std::string CaptionOf(int kind) {
    switch (kind) {
        case 62:
            return "Cash Deposit Report";
        case 63:
            return "Cash Withdrawal Report";
        case 67:
            return "Receipt Voucher Report";
        case 68:
            return "Payment Voucher Report";
        case 69:
            return "Jernal Voucher Report";
        case 70:
            return "Debit Note Report";
        case 71:
            return "Credit Note Report";
        default:
            return "Report View";
    }
}

}  // namespace

vouchers::PrintCompany vouchers::CurrentPrintCompany() {
    const WorkingContext& c = Ctx();
    return {.name = c.strCompName,
            .add1 = c.strCompAdd1,
            .add2 = c.strCompAdd2,
            .city = c.strCompCity,
            .zip = c.strCompZip,
            .state = c.strCompState,
            .phone = c.strCompPhone,
            .trnPath = c.strTrnPath,
            .mstPath = c.strMstPath};
}

RptVoucherWP::RptVoucherWP() : Form("RptVoucherWP") {
    SetCaption("Report View");
    // The form sees keys before its controls do, which Form_KeyPress and Form_KeyDown need to turn
    // Enter into a move to the next field.
    SetKeyPreview(true);
    cmdClose.SetCausesValidation(false);
    for (OptionButton* o : {&output.optScreen, &output.optPrinter, &output.optFile}) {
        o->Click = [this] { OutputChosen(); };
        o->GotFocus = [this, o] {
            // Focus may reach an option that isn't the chosen one; then nothing has changed.
            if (o->Value()) OutputChosen();
        };
    }
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        layout::Framed(frPrMode, {layout::Row({layout::Item(optWinMode), layout::Item(optTextMode)})}),
        output.Layout(),
        layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)}),
    }));
}

void RptVoucherWP::Form_Load() {
    Move(2500, 2500);
    SetCaptionByKind();
    output.Reset();
    optTextMode.SetValue(true);
    // Runs after the options are set, since it reads them to open or shut the file name and the
    // print mode.
    OutputChosen();
}

// The kind lies in the shared context and may have changed while another window was active.
void RptVoucherWP::Form_Activate() { SetCaptionByKind(); }
void RptVoucherWP::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void RptVoucherWP::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void RptVoucherWP::SetCaptionByKind() { SetCaption(CaptionOf(Ctx().intCurDocId)); }

void RptVoucherWP::OutputChosen() {
    output.txtFileName.SetEnabled(output.optFile.Value());
    // Window or text mode matters to the printer alone, so the frame is shut for screen and file.
    for (Control* c : std::initializer_list<Control*>{&frPrMode, &optWinMode, &optTextMode})
        c->SetEnabled(output.optPrinter.Value());
}

void RptVoucherWP::cmdOk_Click() {
    const int kind = Ctx().intCurDocId;
    const long key = Ctx().lngCurSpId;
    try {
        // The cheque layout has a fixed name; other prints look theirs up by kind.
        const std::string layout = blnChqPrn ? "RptChqPrn.rpt" : GetRptFileHdng(kind, kReportClass)[0];
        if (output.optPrinter.Value() && optTextMode.Value()) {
            const std::string text = kv::Trim(GetRptFileHdng(kind, kTextClass)[0]);
            if (text.empty()) {
                MsgBox("Printing format is not defined.", vbInformation, "Validation Message");
                return;
            }
            const std::string print = vouchers::TextPrintFor(text);
            if (const vouchers::VoucherTextPrint* p =
                    print.empty() ? nullptr : vouchers::FindVoucherTextPrint(print))
                (*p)(kind, key, 0);
            return;
        }
        // A false result from the output choice ends the print before a layout is run.
        if (!output.Apply(Cr)) return;
        // Checked after the text branch, so a kind with just a text layout can still be printed in
        // text mode.
        if (layout.empty()) {
            MsgBox("Report File not Selected.", vbInformation, "Validation Message");
            return;
        }
        RunReport(
            Cr, Caption(), layout,
            vouchers::VoucherReportSettings(kind, key, vouchers::CurrentPrintCompany(), Ctx().strAmtWords));
    } catch (const report::Error& e) {
        // A missing layout is told with its full path, so the user knows which file to restore.
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file is missing.\r\r" + (report::ReportFolder() / Cr.ReportFileName).string(),
                   vbInformation, "Information message");
        else
            MsgBox("(Printing) " + e.description() + " " + std::to_string(e.number()) + " " + e.source(),
                   vbInformation, "Information message");
    } catch (const std::exception& e) {
        MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
    }
}
