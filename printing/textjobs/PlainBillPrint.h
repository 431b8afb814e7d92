#pragma once
// Two bill layouts that no window reaches: the standard bill on plain
// 80-column stationery, with a head by document kind (sales invoice, purchase
// voucher and return, goods received note, delivery challan, sales return),
// and the excise bill whose values fill pre-printed forms.
#include <string>
#include <vector>

#include "document/print/TextPrintJob.h"

namespace printing {

// What the two layouts print of the company.
struct PlainBillCompany {
    std::string name, add1, add2, city, zip, state, phone, extra1, extra2, sstNo, cstNo;
};
PlainBillCompany CurrentPlainBillCompany();

// The standard bill of place.docKey as kind place.docKind into "pur.txt" of the
// program folder, sent to the default queue. A kind without a head sends an
// empty file; a document that is gone shows its box; any other error ends the
// job unsent and is thrown to the caller.
void PrintBillDb(const document::JobPlace& place, const PlainBillCompany& company);
// The centred company heading and the sales-tax certificate, which no bill prints.
std::vector<std::string> CompanyHeadingBlock(const PlainBillCompany& company);
std::vector<std::string> SalesTaxCertificate(const PlainBillCompany& company);

// The excise bill into "WIPBill.txt" of the program folder, sent to the
// default queue; wideLines picks the item lines of wide stationery.
void PrintWIPBill(const document::JobPlace& place, bool wideLines = false);

}  // namespace printing

// The entries, on the working context's document.
void PrintBillDb(int docKind, long spId, const Tell& tell);
void PrintWIPBill(int docKind, long spId, const Tell& tell);
