#include "sales/BillSave.h"

#include <string>

#include "docs/DocNumbers.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/DocumentRows.h"
#include "sales/BillHeader.h"
#include "sales/BillVoucher.h"
#include "sales/ProductionDocs.h"

namespace sales {

billwise::BwDoc BillDoc(const docs::DocScope& scope, const SalesBill& bill, long partyId) {
    billwise::BwDoc d;
    d.newId = static_cast<std::int16_t>(scope.newId);
    d.oldId = static_cast<std::int16_t>(scope.oldId);
    d.locId = static_cast<std::int16_t>(scope.locId);
    d.actId = partyId;
    d.ownSide = "1";
    d.itemSide = "2";
    d.docId = static_cast<std::int16_t>(bill.head.docId);
    d.docPref = bill.head.docPref;
    d.docNo = bill.head.docNo;
    d.docDate = bill.head.docDate;
    d.dueDate = DueDateOf(bill);
    d.file1Id = bill.keys.file1Id;
    d.amount = bill.net;
    return d;
}

SalesBill SaveBill(const docs::DocFiles& f, const docs::DocScope& scope, const SalesBill& typed,
                   const billwise::Plan& plan) {
    SalesBill bill = typed;
    const long workSpId = typed.head.isNew ? 0 : typed.head.key;
    db::Transaction t(f.cnTrn);

    if (bill.head.isNew) {
        if (docs::DocNoTaken(f.cnTrn, docs::SPDocs(scope.newId, scope.oldId, bill.head.docId),
                             bill.head.docPref, bill.head.docNo))
            bill.head.docNo = docs::NextDocNo(
                f.cnTrn, docs::SPDocs(scope.newId, scope.oldId, bill.head.docId), bill.head.docPref);
    } else if (bill.head.key <= 0 || !rows::Load<rows::SP>(f.cnTrn, bill.head.key)) {
        throw docs::DocumentGone();
    }
    WriteBillHeader(f.cnTrn, scope, bill);

    if (!bill.IsProforma()) {
        WriteBillStock(f.cnTrn, scope, bill);
        WriteBillLinks(f.cnTrn, f.cnMst, scope, bill);
        WriteBillExcise(f.cnTrn, scope, bill);
    }
    const std::vector<long> lineKeys = WriteBillLines(f.cnTrn, bill);
    for (std::size_t i = 0; i < bill.lines.size() && i < lineKeys.size(); ++i)
        SaveLineDetail(f.cnTrn, f.cnWork, f.winKey, workSpId, bill, i, lineKeys[i]);

    if (!bill.IsProforma()) {
        WriteBillVoucher(f.cnTrn, f.cnMst, scope, bill);
        docs::WriteVoucherLines(f.cnTrn, f.cnMst, scope, bill.keys.file1Id,
                                PlanBillVoucher(f.cnSet, scope, bill));

        billwise::Apply(f.cnMst, f.cnTrn, plan, bill.head.docNo, bill.keys.file1Id);

        WriteBillCrossRefs(f.cnTrn, bill);
        MakeProductionDocs(f.cnTrn, f.cnMst, scope, bill);
        WriteBillBankInfo(f.cnTrn, scope, bill);
        WriteBillFields(f.cnTrn, f.cnWork, f.winKey, workSpId, bill);
    }
    t.Commit();
    bill.head.isNew = false;
    return bill;
}

}  // namespace sales
