/*
 * Connects the bill print dialog to the text layouts and reads what those layouts need besides the
 * bill itself. A format code leads to a global entry, which adds the current job place and company
 * and calls the layout of the same name.
 */
#include <set>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "shell/WorkingContext.h"

namespace printing {

BillCompany CurrentBillCompany() {
    const auto& c = Ctx();
    // The third field stays empty when NewMst has no row for the company, so the bill prints
    // without it.
    BillCompany company{c.strCompName, c.strExRegNo, ""};
    db::Recordset rs;
    rs.Open(c.cnSys, "SELECT NewROAdd2 FROM NewMst WHERE NewId = ?", {c.intNewId});
    if (!rs.Eof()) company.pan = rs[0].ToString();
    return company;
}

std::map<long, BillProduct> ReadBillProducts(const db::Connection& cnMst,
                                             const std::vector<rows::SPDet>& lines) {
    // The set drops repeated products: three lines of one product ask for one key. A product
    // without a master row gets no entry in the result, so callers must allow for a missing key.
    std::set<long> keys;
    for (const auto& l : lines) keys.insert(l.PrdId);
    std::map<long, BillProduct> products;
    ReadByKeys(cnMst,
               "SELECT p.PrdId, p.PrdName, p.PrdCode, p.PrdChaptHead, c1.PrdName1, c2.PrdName2, c3.PrdName3, "
               "(SELECT f.PrdFldVal FROM PrdDetFld f WHERE f.PrdId = p.PrdId AND f.PrdFldId = 9 LIMIT 1) "
               "FROM PrdMst p LEFT JOIN PrdMst1 c1 ON c1.PrdId1 = p.PrdId1 "
               "LEFT JOIN PrdMst2 c2 ON c2.PrdId2 = p.PrdId2 LEFT JOIN PrdMst3 c3 ON c3.PrdId3 = p.PrdId3 "
               "WHERE p.PrdId IN",
               keys, [&](db::Recordset& rs) {
                   products[static_cast<long>(rs[0].ToLong())] = {
                       rs[1].ToString(), rs[2].ToString(), rs[3].ToString(),         rs[4].ToString(),
                       rs[5].ToString(), rs[6].ToString(), kv::Val(rs[7].ToString())};
               });
    return products;
}

// Codes 56 and 57 share one layout, which is told the code so that it can tell them apart. The
// leading :: reaches the global entries, not the functions of this namespace.
bool PrintBillText(int formatCode, const Tell& tell) {
    switch (formatCode) {
        case kExciseInvoice:
        case kLabourCharges:
            ::PrintWIPSales(formatCode, tell);
            return true;
        case kTaxInvoice:
            ::PrintSalBill(tell);
            return true;
        default:
            return false;
    }
}

}  // namespace printing

void PrintWIPSales(int formatCode, const Tell& tell) {
    printing::PrintWIPSales(document::CurrentJobPlace(tell), formatCode, printing::CurrentBillCompany());
}
void PrintSalBill(const Tell& tell) {
    printing::PrintSalBill(document::CurrentJobPlace(tell), printing::CurrentBillCompany());
}
