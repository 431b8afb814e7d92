#pragma once
// The bills' text layouts: the excise sales invoice (format 56, and 57 the
// labour-charges bill) and the tax invoice (66). Each prints the working
// context's bill (intCurDocId, lngCurSpId) in its text print job; the forms
// taking a place and a company are the same prints for tests and benchmarks.
#include <map>
#include <string>

#include "document/print/TextPrintJob.h"
#include "printing/textjobs/StockDocPrint.h"

namespace printing {

inline constexpr int kExciseInvoice = 56;
inline constexpr int kLabourCharges = 57;
inline constexpr int kTaxInvoice = 66;

// What the bills print of the company.
struct BillCompany {
    std::string name, exRegNo, pan;
};
BillCompany CurrentBillCompany();

// The products of a bill's lines with their classification names and factor,
// in one query.
struct BillProduct {
    std::string name, code, chapter, class1, class2, class3;
    double factor = 0;  // the extra field "FACTOR"; 0 when missing
};
std::map<long, BillProduct> ReadBillProducts(const db::Connection& cnMst,
                                             const std::vector<rows::SPDet>& lines);

void PrintWIPSales(const document::JobPlace& place, int formatCode, const BillCompany& company);
void PrintSalBill(const document::JobPlace& place, const BillCompany& company);

// The layout of a bill's format code; false for a code that has none.
bool PrintBillText(int formatCode, const Tell& tell);

}  // namespace printing

// The entries the bill print dialog calls.
void PrintWIPSales(int formatCode, const Tell& tell);
void PrintSalBill(const Tell& tell);
