// The sales bill window's print buttons: they hand the saved bill on screen
// to the print windows, which lay it out.
#include <string>

#include "document/core/DocNumbers.h"
#include "document/print/BillPrint.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "sales/BillEnvelope.h"
#include "sales/RptPrnBill.h"
#include "sales/frmSales165.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {
// The names under which the print windows are registered. GatePrintButtons tests the same names
// that the click handlers open, so a name must stay the same in both places.
constexpr const char* kDocumentPrint = document::kDocumentPrintDialog;
constexpr const char* kLabels = "frmLabel";
constexpr const char* kTradingPrint = "RptPrnBill";
}  // namespace

// Only switches buttons off and never on, so it must run after the state of the window has been
// set. ShowBill calls it last.
void frmSales165::GatePrintButtons() {
    // An ordinary bill prints through the document print window only.
    const bool trading = chkTradingBill.Value() == vbChecked && IsFormRegistered(kTradingPrint);
    // CmdPrint can serve either print window, but CmdsavePrint goes through the document print
    // window alone. With a trading bill and only the trading window registered, CmdPrint is left
    // as it is and CmdsavePrint is disabled.
    if (!IsFormRegistered(kDocumentPrint) && !trading) CmdPrint.SetEnabled(false);
    if (!IsFormRegistered(kDocumentPrint)) CmdsavePrint.SetEnabled(false);
    if (!IsFormRegistered(kLabels)) cmdLabPrnt.SetEnabled(false);
    if (!sales::PrintEnvelope())
        for (CommandButton* b : {&cmdActEnv, &cmdCustomer, &cmdConsignee}) b->SetEnabled(false);
}

// Reads the number back from the database by key and rewrites both boxes, so a print carries the
// saved number and not text changed on screen. Prefix "A/" and number 12 return "A/12".
std::string frmSales165::RefillNumber() {
    const document::SavedNumber n = document::SavedDocNumber(Ctx().cnTrn, document::kSP, lngTrnId);
    TxtDocPrefix.SetText(n.prefix);
    txtDocNo.SetText(std::to_string(n.docNo));
    return kv::Trim(n.prefix + std::to_string(n.docNo));
}

void frmSales165::ShowDocumentPrint() {
    if (!IsFormRegistered(kDocumentPrint)) return;
    Form& dialog = GetForm(kDocumentPrint);
    // Hands over the totals and the remark as displayed. If the registered window is of another
    // type the cast gives null, and the window opens without them.
    if (auto* print = dynamic_cast<document::DocumentPrintDialog*>(&dialog))
        print->TakeShown({LblNet.Caption(), LblGross.Caption(), txtRmk.Text()});
    dialog.Show(vbModal);
}

void frmSales165::PrintTradingBill() {
    RefillNumber();
    Ctx().intCurDocId = 165;
    // The keys must be set before Show, which is modal and returns only when the window closes.
    auto& dialog = Get<RptPrnBill>(kTradingPrint);
    dialog.lngPurBId = lngPurBillId;
    dialog.lngPurPId = lngPurPrdId;
    dialog.lngSalId = lngTrnId;
    dialog.Show(vbModal);
}

void frmSales165::CmdPrint_Click() {
    if (chkTradingBill.Value() == vbChecked) {
        PrintTradingBill();
        return;
    }
    RefillNumber();
    auto& ctx = Ctx();
    // The document print window takes no key as an argument, so the shared context is filled
    // before it opens. The amount in words comes from the displayed net.
    ctx.intCurDocId = static_cast<std::int16_t>(docId_);
    ctx.lngCurSpId = static_cast<std::int32_t>(lngTrnId);
    ctx.strAmtWords = AmtInWords(kv::Val(LblNet.Caption()), 0);
    ShowDocumentPrint();
}

// Option 0 opens the label window for the user. Option 1 keeps it hidden and works its cmdOk from
// code. With another option nothing is printed.
void frmSales165::cmdLabPrnt_Click() {
    try {
        auto& ctx = Ctx();
        const std::string billNo = RefillNumber();
        ctx.lngCurSpId = static_cast<std::int32_t>(lngTrnId);
        const int option = document::LabelPrintOption(ctx.cnSys, ctx.intNewId);
        if (option != 0 && option != 1) return;
        // For the hidden run, a window still loaded from before is dropped, so that no earlier
        // entries carry over into this label.
        if (option == 1 && GetForm(kLabels).Loaded()) GetForm(kLabels).Unload();
        Form& label = GetForm(kLabels);
        // Loaded first, so that its own load does not reset what the bill sets.
        if (!label.Loaded()) label.Load();
        if (auto* l = dynamic_cast<document::BillLabelDialog*>(&label)) l->strBillNo = billNo;
        if (auto* date = dynamic_cast<DatePicker*>(label.FindControl("dtpDate")))
            date->SetValue(dtpDate.Value());
        if (option == 0) {
            label.Show(vbModal);
        } else if (auto* ok = dynamic_cast<CommandButton*>(label.FindControl("cmdOk"))) {
            ok->SetValue(true);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Label Printing) ", e, "Information Message");
    }
}

// Asks first, naming the party shown in the combo, then prints by the account key kept in the Tag
// of the code box. The failure text heads the error box, so each caller can say which envelope
// failed.
void frmSales165::PrintEnvelopeOf(const ComboBox& names, const TextBox& code, const char* failure) {
    try {
        if (MsgBox("Are you ready to Print Envolop for " + names.Text() + ".", vbYesNo + vbQuestion, "") ==
            vbNo)
            return;
        auto& ctx = Ctx();
        if (const auto& print = sales::PrintEnvelope())
            print(static_cast<long>(kv::Val(code.Tag())), ctx.intNewId, ctx.cnMst, ctx.cnSet);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(failure, e, "Information Message");
    }
}
