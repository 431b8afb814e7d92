#pragma once
// A receipt voucher: money received into one cash or bank account from the
// accounts of its lines. It is a Voucher whose header always debits, with the
// cheque and the drawn-on bank of a receipt into a bank, and a tied sales
// bill whose received amount follows the voucher total.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/voucher/Voucher.h"
#include "platform/base/Date.h"
#include "platform/db/Connection.h"
#include "vouchers/VoucherKinds.h"

namespace vouchers {

struct Receipt {
    Voucher v;  // effect "1": the receiving account debits, the lines credit
    std::string chqNo;
    kv::Date chqDate = kv::Date::Today();
    long drawnBank = 0;
};

// A receipt into anything but a bank keeps no cheque: empty number, today, no bank.
void ClearBankFields(Receipt& r);

struct ReceiptRefusal {
    enum Field { Account, ChqNo, Bank, Grid } field;
    std::string text, title;
    int icon = 0;
    int line = 0;  // from 1, for a line
};
// The receipt's checks in order; a receipt into a cash account loses its bank fields.
std::optional<ReceiptRefusal> CheckReceipt(const db::Connection& cnMst, Receipt& r);

std::optional<Receipt> LoadReceipt(const document::DocFiles& files, long file1Id);
// PlanBillWise for the receipt's lines (the receiving account never takes part).
billwise::Plan PlanReceiptBillWise(const document::DocFiles& files, const document::DocScope& scope,
                                   const Receipt& r);
// Saves in one transaction: the voucher, its cheque fields and the tied bill's AmtRct.
void SaveReceipt(const document::DocFiles& files, const document::DocScope& scope, Receipt& r,
                 const billwise::Plan& steps);
// Deletes in one transaction; the tied bill's AmtRct becomes 0.
void DeleteReceipt(const document::DocFiles& files, const document::DocScope& scope, const Receipt& r);

// Character 42 of Set1 of the company's kind-67 document settings; 0 without a row.
int ReceiptPrintMode(const db::Connection& cnSet, int newId);

}  // namespace vouchers
