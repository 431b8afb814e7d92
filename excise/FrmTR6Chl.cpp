/*
 * Adapts the paying voucher window to TR-6 challans, passing loading, checking, saving and
 * deleting on to the excise functions. CheckDoc takes the voucher by reference and may blank its
 * cheque details, so the caller's copy changes with it. A new challan gets its default account
 * lines from StateChanged, and both print routes meet in PrintChallan, each with its own key.
 */
#include "excise/FrmTR6Chl.h"

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "excise/Tr6Challan.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using masters::AccountRef;

namespace {

// The challan's own setup of the voucher core. Its "&Print" and "S&a&ve &&
// Print" make the challan current and print it through its layout: the print
// form is named so that the frame asks for the print, and is never opened.
VoucherSetup Tr6Setup() {
    return {.docId = excise::kTr6Challan,
            .caption = "TR-6 Challan",
            .searchForm = "FrmSearchTR6",
            .printForm = "RptTR6Challan",
            .fixedEffect = "2",
            .amountFromLines = true,
            .accountCaption = "Pay By Account :",
            .lineNameCaption = "Paid to" + std::string(65, ' '),
            .newQuestion = "Do you want to add new challan?",
            .deleteQuestion = "Are you sure to delete this Challan?",
            .zeroLines = true,
            .oneLinePerAccount = true,
            .searchParent = true,
            .texts = {.noLines = "Enter atleast one debit transaction."},
            .tied = false};
}

}  // namespace

FrmTR6Chl::FrmTR6Chl() : PayingVoucherWindow("FrmTR6Chl", Tr6Setup()) {
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    TabAfter(cmbActName, {&lblChqNo, &txtChqNo, &lblChqDate, &dtpCheque});

    SetPayingLayout(CmdPrint);
}

void FrmTR6Chl::StateChanged() {
    const State s = CurrentState();
    ChequeFields();
    CmdPrint.SetEnabled(document::Entering(s));
    // Lines are filled only in the Adding state; doing it in others would overwrite the lines of a
    // loaded challan.
    if (s == State::Adding) FillDefaultLines();
}

// A new challan starts with the PLA deposit accounts on its first lines and an empty line after them.
void FrmTR6Chl::FillDefaultLines() {
    std::vector<AccountRef> accounts;
    try {
        // If the accounts can't be read the list stays empty and the challan starts with one blank
        // line.
        accounts = excise::Tr6DefaultAccounts(Ctx().cnMst);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Default Accounts) ", e, "Information");
    }
    // Row 0 is the heading row, left untouched below; two accounts give four rows: the heading,
    // rows 1 and 2 for the accounts, row 3 blank.
    Fg.SetRows(static_cast<int>(accounts.size()) + 2);
    for (int r = 1; r < Fg.Rows(); ++r) {
        // Blanking each cell first keeps text of an earlier challan out of the columns the account
        // loop doesn't set.
        for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(r, c, "");
        Fg.SetTextMatrix(r, colSr, std::to_string(r));
    }
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        Fg.SetTextMatrix(r, colCode, accounts[i].code);
        Fg.SetTextMatrix(r, colName, accounts[i].name);
        Fg.SetTextMatrix(r, colActId, std::to_string(accounts[i].actId));
    }
}

void FrmTR6Chl::Cleared() { EmptyChequeFields(); }

std::optional<vouchers::Voucher> FrmTR6Chl::LoadDoc(long file1Id) {
    return excise::LoadTr6(document::CurrentDocFiles(), file1Id);
}

bool FrmTR6Chl::CheckDoc(vouchers::Voucher& v) {
    // The cheque fields go into v first, so that CheckTr6 gets them with the rest.
    ReadCheque(v);
    const auto refusal = excise::CheckTr6(Ctx().cnMst, v, excise::HeCessAccount(Ctx().cnMst));
    if (refusal) return ShowRefusal(*this, *refusal);
    // With the cheque box disabled the payment takes no cheque: whatever ReadCheque took is
    // dropped from the screen and from v, and the date becomes today's instead of keeping an
    // unused entry.
    if (!txtChqNo.Enabled()) {
        EmptyChequeFields();
        v.chqNo.clear();
        v.chqDate = kv::Date::Today();
    }
    return true;
}

// A deposit settles no bill.
billwise::Plan FrmTR6Chl::PlanDoc(const document::DocFiles&, const document::DocScope&,
                                  const vouchers::Voucher&) {
    return {};
}

void FrmTR6Chl::WriteDoc(const document::DocFiles& files, const document::DocScope& scope,
                         vouchers::Voucher& v, const billwise::Plan&) {
    excise::SaveTr6(files, scope, v, excise::HeCessAccount(files.cnMst));
}

void FrmTR6Chl::RemoveDoc(const document::DocFiles& files, const document::DocScope& scope,
                          const vouchers::Voucher& v) {
    excise::DeleteTr6(files, scope, v);
}

// "&Print" of the voucher row and "S&a&ve && Print": the challan made current is printed.
void FrmTR6Chl::PrintVoucher() {
    // The context is told that the current document is a challan, and the key comes from
    // lngCurSpId, whereas CmdPrint_Click uses the key this window holds.
    Ctx().intCurDocId = static_cast<std::int16_t>(excise::kTr6Challan);
    PrintChallan(Ctx().lngCurSpId);
}

void FrmTR6Chl::CmdPrint_Click() { PrintChallan(lngFile1Id); }

void FrmTR6Chl::PrintChallan(long key) {
    const auto& c = Ctx();
    try {
        // The company and the amount are read inside the try, so a failing read is reported as a
        // printing error too.
        const excise::Tr6PrintCompany company = excise::CurrentTr6Company();
        RunReport(cr, Caption(), excise::kTr6Layout,
                  excise::Tr6PrintSettings(key, company, excise::Tr6AmountInDigits(c.cnTrn, key)));
    } catch (const report::Error& e) {
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file is missing.\r\r" + (report::ReportFolder() / excise::kTr6Layout).string(),
                   vbInformation, "Information message");
        else
            MsgBox("(Printing) " + e.description() + e.source(), vbInformation, "Information message");
    } catch (const std::exception& e) {
        MsgBox(std::string("(Printing) ") + e.what(), vbInformation, "Information message");
    }
}
