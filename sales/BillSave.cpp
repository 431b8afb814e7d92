#include "sales/BillSave.h"

#include <array>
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

bool PartyTakesBillWise(const db::Connection& cnMst, long actId) {
    return actId > 0 && !masters::IsAccountOfKind(cnMst, actId, masters::kUnadjustedKinds);
}

billwise::BwDoc BillDoc(const docs::DocScope& scope, const SalesBill& bill, long partyId) {
    billwise::BwDoc d;
    d.newId = static_cast<std::int16_t>(scope.newId);
    d.oldId = static_cast<std::int16_t>(scope.oldId);
    d.locId = static_cast<std::int16_t>(scope.locId);
    d.actId = partyId;
    d.ownSide = "1";
    d.itemSide = "2";
    d.docId = static_cast<std::int16_t>(bill.docId);
    d.docPref = bill.docPref;
    d.docNo = bill.docNo;
    d.docDate = bill.docDate;
    d.dueDate = DueDateOf(bill);
    d.file1Id = bill.keys.file1Id;
    d.amount = bill.net;
    return d;
}

SalesBill SaveBill(const docs::DocFiles& f, const docs::DocScope& scope, const SalesBill& typed,
                   const BillWiseStep& bw) {
    SalesBill bill = typed;
    const long workSpId = typed.isNew ? 0 : typed.spId;
    db::Transaction t(f.cnTrn);

    if (bill.isNew) {
        if (docs::DocNoTaken(f.cnTrn, docs::SPDocs(scope.newId, scope.oldId, bill.docId), bill.docPref,
                             bill.docNo))
            bill.docNo =
                docs::NextDocNo(f.cnTrn, docs::SPDocs(scope.newId, scope.oldId, bill.docId), bill.docPref);
    } else if (bill.spId <= 0 || !rows::Load<rows::SP>(f.cnTrn, bill.spId)) {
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

        if (bw.reverseParty > 0) billwise::ReverseAdjustment(f.cnTrn, BillDoc(scope, bill, bw.reverseParty));
        if (bw.giveBack)
            billwise::SaveNegative(f.cnTrn, BillDoc(scope, bill, bill.partyId));
        else if (bw.result)
            billwise::SaveAdjustment(f.cnMst, f.cnTrn, BillDoc(scope, bill, bill.partyId), *bw.result);

        WriteBillCrossRefs(f.cnTrn, bill);
        MakeProductionDocs(f.cnTrn, f.cnMst, scope, bill);
        WriteBillBankInfo(f.cnTrn, scope, bill);
        WriteBillFields(f.cnTrn, f.cnWork, f.winKey, workSpId, bill);
    }
    t.Commit();
    bill.isNew = false;
    return bill;
}

}  // namespace sales
