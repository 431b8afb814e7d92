/*
 * Limits a paying voucher's own account to the cash and bank accounts and keeps the cheque fields
 * in step with it. A change of account runs ChequeFields, which looks the account up again and
 * opens or shuts the two fields.
 */
#include "document/voucher/PayingVoucher.h"

#include <cstdint>
#include <utility>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using masters::AccountRef;

PayingVoucherWindow::PayingVoucherWindow(std::string formName, VoucherSetup setup)
    : VoucherWindow(std::move(formName), std::move(setup)) {
    txtChqNo.SetMaxLength(15);
    txtChqNo.GotFocus = [this] { SelectAllText(txtChqNo); };
    // Setting KeyAscii to zero swallows the key, so an apostrophe can't be typed.
    txtChqNo.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
}

std::vector<AccountRef> PayingVoucherWindow::HeaderAccounts() const {
    return masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kCashAndBank));
}

std::optional<AccountRef> PayingVoucherWindow::FindHeader(std::string_view text, bool byCode) const {
    return byCode ? masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kCashAndBank))
                  : masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, text,
                                               masters::Only(masters::kCashAndBank));
}

void PayingVoucherWindow::EmptyChequeFields() {
    txtChqNo.SetText("");
    dtpCheque.SetValue(kv::Date::Today());
}

void PayingVoucherWindow::ChequeFields() {
    const bool entering = document::Enables(CurrentState(), document::DocPart::Header);
    const long actId = static_cast<long>(kv::Val(txtActCode.Tag()));
    // With no account chosen there is nothing to look up, and the fields stay shut as for cash.
    const auto a = actId > 0 ? masters::AccountById(Ctx().cnMst, actId) : std::nullopt;
    const bool bank = a && a->grpType == "BANK";
    // Emptied only while the header is open for entry, so looking at a voucher doesn't wipe what
    // is shown.
    if (!bank && entering) EmptyChequeFields();
    txtChqNo.SetEnabled(bank && entering);
    dtpCheque.SetEnabled(bank && entering);
}

void PayingVoucherWindow::HeaderChanged() { ChequeFields(); }

void PayingVoucherWindow::ShownVoucher(const vouchers::Voucher& v) {
    txtChqNo.SetText(v.chqNo);
    dtpCheque.SetValue(v.chqDate.value_or(kv::Date::Today()));
    // The report window prints the voucher whose key stands here.
    Ctx().lngCurSpId = static_cast<std::int32_t>(v.head.key);
}

void PayingVoucherWindow::ReadCheque(vouchers::Voucher& v) const {
    v.chqNo = txtChqNo.Text();
    v.chqDate = dtpCheque.Value();
}
