#pragma once
// Quotations, receipt notes, sales returns, challans and memos as text on the
// pre-cut 8 x 6 and 6 x 6 stationery of the dot-matrix printer: pages of 36
// lines, a head, the product lines and a footer, with a page break that
// carries the running quantity and amount forward.
#include <optional>
#include <string>
#include <vector>

#include "document/print/TextPrintJob.h"
#include "rules/rows/DocumentRows.h"

namespace printing {

enum class Stationery { Form8X6, Form6X6 };
// Kind 7 prints as a cash or credit memo; the tax-invoice layout is kept for
// the 8 x 6 form.
enum class MemoLayout { Memo, TaxInvoice };

// What the small bills print of the company.
struct SmallBillCompany {
    std::string name, add1, add2, city, phone, sstNo, cstNo;
};
SmallBillCompany CurrentSmallBillCompany();

// A document line with its product's name and unit's short name.
struct SmallBillLine {
    rows::SPDet det;
    std::string product, unit;
};
struct SmallBillDoc {
    rows::SP head;
    std::vector<SmallBillLine> lines;
    std::string party, consignee, groupType;
};
// The document, its lines, their products' and units' names read by key (a
// query a table, whatever the number of lines), the party, and for a memo the
// consignee and the party's group type; none when the document is gone.
std::optional<SmallBillDoc> ReadSmallBill(const document::JobPlace& place);

// Prints place.docKey as kind place.docKind. A kind without margins shows the
// message and prints nothing; a document that is gone, or an error while it is
// read or written, ends the job unsent and is thrown to the caller.
void PrintSmallBill(Stationery form, const document::JobPlace& place, const SmallBillCompany& company,
                    MemoLayout memo = MemoLayout::Memo);

}  // namespace printing

// The entries the quotation print dialog reaches by name, on the working context.
void PrintBill8X6(int docKind, long spId, const Tell& tell);
void PrintBill6X6(int docKind, long spId, const Tell& tell);
