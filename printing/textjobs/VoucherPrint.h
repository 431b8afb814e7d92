#pragma once
// The account vouchers as text on pre-printed 8 x 6 and 5 x 6 forms: cash
// deposit and withdrawal, receipt, payment, journal, debit and credit note.
// One frame for both forms; the form is data (width, condensed lines, closing
// rule) and the kinds a table (title, print file, footer reserve, body).
#include <string>

#include "document/print/TextPrintJob.h"

namespace printing {

enum class VoucherForm { Form8X6, Form5X6 };

// The company heading a voucher prints.
struct VoucherCompany {
    std::string name, add1, add2, city, zip, state, phone;
};
VoucherCompany CurrentVoucherCompany();

// Prints the voucher of place.docKey as kind place.docKind. A kind without
// margins tells the message and prints nothing; a voucher that is gone, or a
// kind that has no layout, prints nothing. An error before the send ends the
// job and is thrown to the caller.
void PrintVoucher(VoucherForm form, const document::JobPlace& place, const VoucherCompany& company);

}  // namespace printing

// The entries the voucher print dialog reaches by name, on the working context.
void PrintVch8X6(int docKind, long file1Id, const Tell& tell);
void PrintVch5X6(int docKind, long file1Id, const Tell& tell);
