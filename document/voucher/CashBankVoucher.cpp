/*
 * Adds a cheque number and date to a voucher whose header account is a cash or bank account.
 * HeaderAccounts and FindHeader work on the same account groups. In the paying windows
 * ChequeFields runs on each HeaderChanged and opens the cheque fields only for a bank account
 * while the header can be entered; ShownVoucher fills them from a stored voucher and ReadCheque
 * takes them back into one.
 */
#include "document/voucher/CashBankVoucher.h"

#include <cstdint>
#include <utility>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Layout.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using masters::AccountRef;

CashBankVoucherWindow::CashBankVoucherWindow(std::string formName, VoucherSetup setup)
    : VoucherWindow(std::move(formName), std::move(setup)) {
    txtChqNo.SetMaxLength(15);
    txtChqNo.GotFocus = [this] { SelectAllText(txtChqNo); };
    txtChqNo.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
}

std::vector<AccountRef> CashBankVoucherWindow::HeaderAccounts() const {
    return masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kCashAndBank));
}

// Uses the same filter as HeaderAccounts, so a typed code or name cannot find an account outside
// the groups that list is drawn from.
std::optional<AccountRef> CashBankVoucherWindow::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kCashAndBank))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kCashAndBank));
}

void CashBankVoucherWindow::EmptyChequeFields() {
    txtChqNo.SetText("");
    // An emptied cheque date is today's date, not a blank.
    dtpCheque.SetValue(kv::Date::Today());
}

PayingVoucherWindow::PayingVoucherWindow(std::string formName, VoucherSetup setup)
    : CashBankVoucherWindow(std::move(formName), std::move(setup)) {}

// Either label may be null, and its row is then left out.
void PayingVoucherWindow::SetPayingLayout(ui::CommandButton& last, ui::Label* paying, ui::Label* paid) {
    namespace layout = ui::layout;
    layout::Node root = layout::Column({
        layout::Row({layout::Field(lblPrefix, txtDocNo(0)), layout::Field(lblNo, txtDocNo(1)),
                     layout::Item(cmdDown), layout::Item(cmdUp), layout::Field(lblDate, dtpDate),
                     layout::Stretch(), layout::Field(lblBal, lblBalance)}),
        layout::Row({layout::Field(lblAccount, txtActCode), layout::Item(cmbActName)}),
        layout::Row({layout::Field(lblChqNo, txtChqNo), layout::Field(lblChqDate, dtpCheque)}),
        layout::Fill(Fg),
        layout::Row({layout::Stretch(), layout::Field(lblTot, lblTotal)}),
        layout::Row({layout::Field(lblNarration, txtRmk)}),
        layout::Buttons({layout::Item(cmdVchr(0)), layout::Item(cmdVchr(1)), layout::Item(cmdVchr(2)),
                         layout::Item(cmdVchr(3)), layout::Item(cmdVchr(4)), layout::Item(cmdVchr(5)),
                         layout::Item(cmdVchr(6)), layout::Item(cmdVchr(7)), layout::Item(cmdVchr(8)),
                         layout::Item(last)}),
    });
    auto& rows = root.children;
    if (paying) rows.insert(rows.begin() + 1, layout::Row({layout::Item(*paying)}));
    // The paid label goes right above the grid. The grid is row 3, after the number, account and
    // cheque rows, and moves to 4 once the paying label has been put in at 1; hence the order of
    // the two inserts.
    if (paid) rows.insert(rows.begin() + (paying ? 4 : 3), layout::Row({layout::Item(*paid)}));
    SetLayout(std::move(root));
}

void PayingVoucherWindow::ChequeFields() {
    const bool entering = document::Enables(CurrentState(), document::DocPart::Header);
    const long actId = static_cast<long>(kv::Val(txtActCode.Tag()));
    // The account id is kept in the code box's Tag. Without a positive id there is no lookup, and
    // the account counts as no bank.
    const auto a = actId > 0 ? masters::AccountById(Ctx().cnMst, actId) : std::nullopt;
    const bool bank = a && a->grpType == "BANK";
    // Emptied only while entering; otherwise the cheque details of a voucher merely shown would be
    // wiped from the window.
    if (!bank && entering) EmptyChequeFields();
    txtChqNo.SetEnabled(bank && entering);
    dtpCheque.SetEnabled(bank && entering);
}

void PayingVoucherWindow::HeaderChanged() { ChequeFields(); }

void PayingVoucherWindow::ShownVoucher(const vouchers::Voucher& v) {
    txtChqNo.SetText(v.chqNo);
    // A voucher stored without a cheque date shows today's.
    dtpCheque.SetValue(v.chqDate.value_or(kv::Date::Today()));
    // Makes the shown voucher the current document, whose key CurrentJobPlace hands to a text
    // print. The key is narrowed to 32 bits.
    Ctx().lngCurSpId = static_cast<std::int32_t>(v.head.key);
}

// The fields are read even when disabled; for a cash account they then hold what EmptyChequeFields
// put there during entry.
void PayingVoucherWindow::ReadCheque(vouchers::Voucher& v) const {
    v.chqNo = txtChqNo.Text();
    v.chqDate = dtpCheque.Value();
}
